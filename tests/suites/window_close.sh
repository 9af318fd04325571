#!/usr/bin/env bash
# Closing the window ends the run with status 0, at whatever moment: at
# once on a first start, on the manager's list, and while a MIDlet's Canvas
# is shown. Compared with window_close.expected.
#   window_close.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
transcript=$(
  echo "# closed at once, first start"
  fresh_home
  printf '%s\n' close >"$script"
  VYLO_INPUT_SCRIPT=$script run
  echo "# closed on the manager's list, first start"
  fresh_home
  play close
  VYLO_INPUT_SCRIPT=$script watched
  echo "# closed while the demo's Keys canvas is shown"
  play 'key down' 'key down' 'key soft1' idle close
  VYLO_INPUT_SCRIPT=$script run
)
check_transcript "$here/window_close.expected" "$transcript"
