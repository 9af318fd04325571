#!/usr/bin/env bash
# A rename that would make selector.utf pass its 65535-byte limit: the
# hidden suite Two is given a name that leaves the file a few bytes below
# it, then Iconic is renamed to a longer name through the manager's menu.
# The save is refused: an error alert over the prompt, and the list and
# the file keep the old name. Compared with manager_limit.expected.
#   manager_limit.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
rename_menu=('key soft2' idle 'key select' idle 'key down' 'key down' 'key down' 'key select' idle)
transcript=$(
  fresh_home
  for suite in Iconic Two; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  # The file's text, less Two's name, plus a name of x's up to 4 bytes below the limit.
  size=$(($(stat -c %s "$base/selector.utf") - 2 - 3))
  "$here/selector_arrange.py" "$base/selector.utf" hidden:Two "name:Two=$(head -c $((65535 - 4 - size - 16)) /dev/zero | tr '\0' x)"
  echo "selector.utf: $(($(stat -c %s "$base/selector.utf") - 2)) bytes of text"
  mapfile -t longer < <(typed IconicLonger)  # over the proposed name, which shows selected
  play "${rename_menu[@]}" "${longer[@]}" 'key soft1' idle 'key soft1' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  registry | grep 'root=s0_'
  echo "selector.utf: $(($(stat -c %s "$base/selector.utf") - 2)) bytes of text"
)
check_transcript "$here/manager_limit.expected" "$transcript"
