#!/usr/bin/env bash
# Fifty installs of Two in a row (INSTALL_ROUNDS of them when set: ctest
# runs a few) from the manager's screens ("-ginstall URL -manage", one home,
# the loopback install server), each screen answered as soon as the runtime
# waits: the first installs, each later one answers the same-version
# question with Retry. A run that does not end normally on the list (a hang
# stopped after two minutes, a screen missed) is printed with its
# transcript; then the registry. Compares with manager_install_fifty.expected.
#   [INSTALL_ROUNDS=N] manager_install_fifty.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
if [ -z "${INSTALL_SERVER_PORT:-}" ]; then
  HTTP_SUITE_FILES="$suites" exec python3 "$here/../java-programs/http/install_server.py" "$0" "$suites" "$vylo" \
    "${emulator[@]}"
fi
source "$here/lib.sh"
source "$here/manager_lib.sh"
url="http://127.0.0.1:$INSTALL_SERVER_PORT/plain/Two.jad"

transcript=$(
  fresh_home
  # The first: information, folder, warning; the others: question, information, warning. Then the download, run-now
  # answered No, the list left (End once more in case the first came while the list was being put up).
  play 'key soft1' idle 'key soft1' idle 'key soft1' idle 'key soft2' idle 'key end' idle \
    'key end'
  for round in $(seq "${INSTALL_ROUNDS:-50}"); do
    out=$(VYLO_INPUT_SCRIPT=$script watched -ginstall "$url" -manage)
    if [[ $out != *'(status 0)' || $out != *'Start it now?'* ]]; then
      echo "# install $round did not end on the list:"
      printf '%s\n' "$out"
    fi
  done
  registry
)
check_transcript "$here/manager_install_fifty.expected" "$transcript"
