#!/usr/bin/env bash
# Manager changes whose registry save fails: a directory stands where the
# registry writes its temporary file, so every save fails. Deleting Iconic
# (confirmed), moving it into the folder Games and making a folder Tools
# each show the error alert, and the list, selector.utf and the suite's
# files stay as they were. Compared with manager_unsaved.expected.
#   manager_unsaved.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
suite_files() { (cd "$base" && ls | grep -v -e '^selector' | sed 's/\..*//; s/suite$//' | sort -u | tr '\n' ' '); echo; }
delete_menu=('key soft2' idle 'key select' idle 'key down' 'key select' idle)
move_menu=('key soft2' idle 'key select' idle 'key down' 'key down' 'key down' 'key down' 'key select' idle)
transcript=$(
  fresh_home
  for suite in Iconic Two; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  "$here/selector_arrange.py" "$base/selector.utf" folder:Games=
  mkdir "$base/selector.wrt"
  echo "# Iconic deleted, confirmed"
  play 'key down' "${delete_menu[@]}" 'key soft1' idle 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "files of suites: $(suite_files)"
  echo "# Iconic into Games"
  play 'key down' "${move_menu[@]}" 'key down' 'key soft1' idle 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "# a new folder Tools"
  mapfile -t tools < <(erased 10; typed Tools)
  play 'key soft2' idle 'key down' 'key down' 'key select' idle "${tools[@]}" 'key soft1' idle 'key soft1' idle \
    'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  registry
  echo "files of suites: $(suite_files)"
)
check_transcript "$here/manager_unsaved.expected" "$transcript"
