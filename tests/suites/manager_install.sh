#!/usr/bin/env bash
# Installs from the manager's screens ("-ginstall URL"), each case in a
# fresh home, against the loopback server tests/java-programs/http/install_server.py
# (the packed suites, and the variants served_variants.py makes: Two at
# version 1.3 with an install report address, a descriptor whose archive
# is no ZIP). The input scripts answer the install job's screens; every
# run prints the manager's and the job's screens and the platform requests
# 1, 3 and 14. Compares the transcript with manager_install.expected and
# the shots with FIXTURES/*.png pixel for pixel (skipped, exit 77, without
# ImageMagick).
#   manager_install.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
server="$here/../java-programs/http/install_server.py"
if [ -z "${INSTALL_SERVER_PORT:-}" ]; then
  served=$(mktemp -d)
  trap 'rm -rf "$served"' EXIT
  "$here/served_variants.py" "$suites" "$served"
  HTTP_SUITE_FILES="$suites:$served" python3 "$server" "$0" "$fixtures" "$suites" "$vylo" "${emulator[@]}"
  exit
fi
source "$here/lib.sh"
source "$here/manager_lib.sh"
url="http://127.0.0.1:$INSTALL_SERVER_PORT"
shots="$homes/shots"
mkdir -p "$shots"

# The reports and other events the server noted since the last call.
events() {
  python3 -c "import urllib.request; print(urllib.request.urlopen('$url/events').read().decode())" |
    sed "s/$INSTALL_SERVER_PORT/PORT/g; /^$/d; s/^/event: /"
}
# The suites' files of the home: their storage names.
suite_roots() {
  echo "suite files: $(cd "$base" && ls | sed -n 's/^\(s[0-9]*_\).*/\1/p' | sort -u | tr '\n' ' ')"
}
# The MIDlet stores' records, as Keeper counts them in a run.
keeper_run() {
  run -run s0_ -midletNum 1 | grep '^\[JAVA\]Keeper: [0-9]'
}
# installing URL: "-ginstall URL -manage" watched, the platform's own
# requests left out, the port masked.
# The scripts press End once more than needed, in case the first came
# while the list was still being put up: the lines left are not played.
installing() {
  watched "${@:2}" -ginstall "$1" -manage | grep -v -e 'platform request 1 ' -e 'input script .*: stopped' |
    sed "s/$INSTALL_SERVER_PORT/PORT/g"
}

case_three() {
  echo "# Three: information, a new folder in the chooser, the warning, run now, Beta chosen"
  fresh_home
  play "shot $shots/information.png" 'key soft1' idle 'key soft2' idle 'key select' idle 'key soft1' idle \
    "shot $shots/chooser.png" 'key soft1' idle 'key soft1' idle 'key soft1' idle 'key down' idle \
    "shot $shots/choice.png" 'key select' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/plain/Three.jad"
  registry
}

case_trickle() {
  echo "# Back while the archive trickles in: the cancelled alert, nothing installed"
  fresh_home
  run -install "$url/plain/Two.jad" -force >/dev/null
  play 'key soft1' idle 'key soft1' idle 'key soft1' 'wait 1500' 'key end' idle "shot $shots/cancelled.png" \
    'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/trickle/Three.jad"
  suite_roots
  registry
  echo "# the same without -manage: the finished form"
  play 'key soft1' idle 'key soft1' idle 'key soft1' 'wait 1500' 'key end' idle 'key soft1'
  VYLO_INPUT_SCRIPT=$script watched -ginstall "$url/trickle/Three.jad" | grep -v 'platform request 1 ' |
    sed "s/$INSTALL_SERVER_PORT/PORT/g"
  suite_roots
}

case_compile_form() {
  echo "# Back on the compile form (held there a while): the cancelled alert, the cancel report sent"
  fresh_home
  events >/dev/null
  play 'key soft1' idle 'key soft1' idle 'key soft1' 'wait 2500' "shot $shots/compile.png" 'key end' idle \
    'key soft1' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/plain/Two2.jad" -Dcom.vylo.ams.compilePause=6000
  events
  suite_roots
}

case_newer_version() {
  echo "# Two 1.2 to 1.3: the newer-version question refused (the cancel report sent), then retried"
  fresh_home
  run -install "$url/plain/Two.jad" -force >/dev/null
  events >/dev/null
  play 'key soft2' idle 'key end' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/plain/Two2.jad"
  events
  play 'key soft1' idle 'key soft1' idle 'key soft1' idle 'key soft1' idle 'key soft2' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/plain/Two2.jad"
  events
  registry
}

case_keeper_elsewhere() {
  echo "# Keeper again from other addresses: the record stores kept by Back, deleted by No"
  fresh_home
  run -install "$url/plain/Keeper.jad" -force >/dev/null
  keeper_run
  for answer in end:again soft2:other; do
    play 'key soft1' idle 'key soft1' idle 'key soft1' idle "key ${answer%:*}" idle 'key soft2' \
      idle 'key end' idle 'key end'
    VYLO_INPUT_SCRIPT=$script installing "$url/${answer#*:}/Keeper.jad"
    keeper_run
  done
}

case_keeper_update() {
  echo "# Keeper updated from the list: its menu's Update, then the same-version question"
  fresh_home
  run -install "$url/plain/Keeper.jad" -force >/dev/null
  play 'key soft2' idle 'key select' idle 'key down' 'key down' idle 'key select' idle 'key soft1' idle 'key soft1' \
    idle 'key soft1' idle 'key soft2' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched | grep -v -e 'platform request 1 ' -e 'input script .*: stopped'
}

case_credentials() {
  echo "# a server that asks for credentials: empty ones refused, the right ones install"
  fresh_home
  play "shot $shots/credentials.png" 'key soft1' idle 'key soft1' idle "$(typed user)" idle 'key soft1' idle \
    'key soft1' idle 'key down' idle "$(typed pw)" idle 'key soft1' idle 'key soft1' idle 'key soft1' \
    idle 'key soft1' idle 'key soft2' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/auth/Two.jad"
  registry
}

case_junk() {
  echo "# an archive that is no ZIP: the error alert"
  fresh_home
  play 'key soft1' idle 'key soft1' idle 'key soft1' idle "shot $shots/error.png" 'key soft1' idle \
    'key end'
  VYLO_INPUT_SCRIPT=$script installing "$url/plain/Junk.jad"
  suite_roots
}

# Each case has a home and an input script of its own: all at once, their
# downloads and waits overlapping. Only Two2 sends reports to the server's
# one list of events: its two cases take turns.
transcript=$(together case_three case_trickle 'case_compile_form; case_newer_version' case_keeper_elsewhere \
  case_keeper_update case_credentials case_junk)
status=0
check_transcript "$here/manager_install.expected" "$transcript" || status=1
goldens_differ "$fixtures" "$shots" "${MANAGER_INSTALL_KEEP:-}" information chooser choice cancelled compile credentials \
  error || status=1
exit $status
