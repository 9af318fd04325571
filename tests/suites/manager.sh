#!/usr/bin/env bash
# The manager's list over real vylo processes: two suites preinstalled
# (one batch each, so that their storage names are known), then a plain
# start lists their MIDlets, SELECT launches one and the list comes back
# with the same selection, Exit ends the process; the End key leaves too.
# Then the commands that open the manager with something to say: a
# suite's MIDlets to choose from (command 15), a suite that is not
# installed (without the manager: one line and status 12), an install
# that fails, a run that failed, the
# platform's selection. Every run prints the manager's screens and its
# platform requests 1, 3 and 14. Compares the transcript with
# manager.expected.
#   manager.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
transcript=$(
  fresh_home
  folder pre1
  put Keeper.jad Keeper.jar
  watched -preinstall '\pre1\'
  folder pre2
  put Two.jad Two.jar
  watched -preinstall '\pre2\' -dontdelete
  VYLO_INPUT_SCRIPT="$here/manager_course.script" watched
  registry
  echo "# -run of a suite of two MIDlets: the manager lists them"
  VYLO_INPUT_SCRIPT="$here/manager_choose.script" watched -run s1_
  echo "# the End key: up from the suite's MIDlets, then out of the manager"
  VYLO_INPUT_SCRIPT="$here/manager_end.script" watched -run s1_
  echo "# -run of a suite that is not installed: one line, status 12"
  watched -run s7_
  echo "# the same with the manager to come: it says so over its list"
  VYLO_INPUT_SCRIPT="$here/manager_alert.script" watched -run s7_ -manage
  echo "# an install from an address that cannot be reached: the error over the list"
  VYLO_INPUT_SCRIPT="$here/manager_alert.script" watched -ginstall http://host/x/app.jad -manage
  echo "# a suite that cannot be opened: the manager that comes next says so"
  rm "$base/s0_.jah"
  VYLO_INPUT_SCRIPT="$here/manager_alert.script" watched -run s0_ -manage
  echo "# the platform's selection: the first element chosen"
  VYLO_INPUT_SCRIPT="$here/manager_select.script" watched -select
  echo "# the platform's selection with nothing installed"
  fresh_home
  watched -select
)
check_transcript "$here/manager.expected" "$transcript"
