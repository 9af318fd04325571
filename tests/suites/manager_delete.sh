#!/usr/bin/env bash
# Deleting from the manager's list, through its menu (Applications, then
# Delete), in a home arranged by selector_arrange.py: Three (three MIDlets,
# "MIDlet-Delete-Confirm") in folder Games, Wide protected in
# Games/Puzzles, an empty folder Tools that may not be deleted. Deleting
# Three shows its confirmation and, confirmed,
# leaves no file of it; deleting Games shows the folder's confirmation
# and, confirmed, keeps Games with Puzzles and the protected Wide; the
# fixed folder Tools cannot be deleted (an error alert). The screens, the
# registry decoded and the files no suite owns are compared with
# manager_delete.expected.
#   manager_delete.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
suite_files() { (cd "$base" && ls | grep -v -e '^selector' -e '^preinstall' | sed 's/\..*//; s/suite$//' | sort -u | tr '\n' ' '); echo; }
transcript=$(
  fresh_home
  folder pre
  put Keeper.jad Keeper.jar
  watched -preinstall '\pre\' | grep -v 'platform request'
  for suite in Three Wide Iconic; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  "$here/selector_arrange.py" "$base/selector.utf" folder:Games=Three folder:Games/Puzzles=Wide protected:Wide \
    folder:Tools= fixed:Tools
  echo "# Three in Games: its confirmation, confirmed"
  play 'key select' idle 'key down' 'key soft2' idle 'key select' idle 'key down' 'key select' idle 'key soft1' idle \
    'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "files of suites: $(suite_files)"
  echo "# Games with the protected Wide: the folder's confirmation, confirmed"
  play 'key soft2' idle 'key select' idle 'key down' 'key select' idle 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  registry
  echo "files of suites: $(suite_files)"
  echo "# the fixed folder Tools cannot be deleted"
  play 'key down' 'key soft2' idle 'key select' idle 'key down' 'key select' idle 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
)
check_transcript "$here/manager_delete.expected" "$transcript"
