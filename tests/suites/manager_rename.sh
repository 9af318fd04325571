#!/usr/bin/env bash
# Renaming from the manager's list, through its menu (Applications, then
# Rename), in a home with Keeper preinstalled and Iconic, Three and Wide
# installed: an empty name is refused (text 427) and so is Wide's name
# (text 273), each over the prompt; then Iconic becomes Icons, written with
# its "real-name". Three's MIDlet Alpha becomes A1, typed over its name,
# which the prompt shows selected: only the name shown changes. A line feed
# typed into a name is refused. The screens and the registry decoded are
# compared with manager_rename.expected.
#   manager_rename.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
rename_menu=('key soft2' idle 'key select' idle 'key down' 'key down' 'key down' 'key select' idle)
transcript=$(
  fresh_home
  folder pre
  put Keeper.jad Keeper.jar
  watched -preinstall '\pre\' | grep -v 'platform request'
  for suite in Iconic Three Wide; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  echo "# Iconic: empty, then Wide, then Icons"
  mapfile -t wide < <(typed Wide)
  mapfile -t icons < <(erased 4; typed Icons)
  mapfile -t emptied < <(erased 6)
  play "${rename_menu[@]}" "${emptied[@]}" 'key soft1' idle 'key soft1' idle "${wide[@]}" 'key soft1' idle \
    'key soft1' idle "${icons[@]}" 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "# Three's MIDlet Alpha becomes A1"
  mapfile -t a1 < <(typed A1)
  play 'key down' 'key down' 'key down' "${rename_menu[@]}" "${a1[@]}" 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "# a line feed typed into Icons' new name: refused over the prompt"
  mapfile -t split < <(erased 5; echo 'char I'; echo 'key select'; echo 'char c')
  play "${rename_menu[@]}" "${split[@]}" 'key soft1' idle 'key soft1' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  registry
)
check_transcript "$here/manager_rename.expected" "$transcript"
