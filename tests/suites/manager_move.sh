#!/usr/bin/env bash
# Moving from the manager's list, through its menu (Applications, then
# Move), in a home with Keeper preinstalled, Iconic at the root, Three in
# folder Games, Wide in Games/Puzzles and an empty folder Tools: Iconic
# moves into Tools; Games cannot move into its own Puzzles (text 37); Three
# moves into a folder Arcade made from the move list inside Games, which
# the rebuilt move list selects. The screens and the registry decoded are
# compared with manager_move.expected.
#   manager_move.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
move_menu=('key soft2' idle 'key select' idle 'key down' 'key down' 'key down' 'key down' 'key select' idle)
transcript=$(
  fresh_home
  folder pre
  put Keeper.jad Keeper.jar
  watched -preinstall '\pre\' | grep -v 'platform request'
  for suite in Iconic Three Wide; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  "$here/selector_arrange.py" "$base/selector.utf" folder:Games=Three folder:Games/Puzzles=Wide folder:Tools=
  echo "# Iconic into Tools"
  play 'key down' 'key down' "${move_menu[@]}" 'key down' 'key down' 'key down' 'key soft1' idle 'key end' idle \
    'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "# Games into its own Puzzles: refused"
  play "${move_menu[@]}" 'key soft1' idle 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "# Three into a new folder Arcade in Games, made from the move list"
  mapfile -t arcade < <(erased 10; typed Arcade)
  play 'key select' idle 'key down' "${move_menu[@]}" 'key down' 'key soft2' idle 'key select' idle "${arcade[@]}" \
    'key soft1' idle 'key soft1' idle 'key end' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  registry
)
check_transcript "$here/manager_move.expected" "$transcript"
