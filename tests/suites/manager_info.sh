#!/usr/bin/env bash
# The information form of installed suites through the manager's menu
# (Applications, then Info): Iconic (one MIDlet, its icon), Three (its
# three MIDlets) and Pusher (its push connections, an SMS port and a server
# socket the registry listens on). Each form's items, and the list it returns to, are
# compared with manager_info.expected; sizes show as N.
#   manager_info.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"
info_menu=('key soft2' idle 'key select' idle 'key down' 'key down' 'key down' 'key down' 'key down' 'key down'
  'key select' idle)
transcript=$(
  fresh_home
  for suite in Iconic Three Pusher; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  play "${info_menu[@]}" 'key end' idle 'key down' "${info_menu[@]}" 'key end' idle \
    'key down' 'key down' 'key down' "${info_menu[@]}" 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched | sed 's/Size: [0-9.]* [A-Za-z]*/Size: N/'
)
check_transcript "$here/manager_info.expected" "$transcript"
