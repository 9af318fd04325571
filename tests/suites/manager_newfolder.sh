#!/usr/bin/env bash
# A new folder from the manager's menu (New folder) in a home with Iconic:
# the proposed name shows selected, so the blanks typed replace it and are
# refused as empty (text 272); Iconic's name is refused as taken (text
# 273), each over the prompt; " Games " is made as "Games", selected in the
# rebuilt list.
# The screens and the registry decoded are compared with
# manager_newfolder.expected.
#   manager_newfolder.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
transcript=$(
  fresh_home
  run -install "file://$suites/Iconic.jad" -force | grep -v 'platform request'
  mapfile -t blanks < <(typed '  ')
  mapfile -t taken < <(erased 2; typed Iconic)
  mapfile -t games < <(erased 6; typed ' Games ')
  play 'key soft2' idle 'key down' 'key down' 'key select' idle "${blanks[@]}" 'key soft1' idle 'key soft1' idle \
    "${taken[@]}" 'key soft1' idle 'key soft1' idle \
    "${games[@]}" 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  registry
)
check_transcript "$here/manager_newfolder.expected" "$transcript"
