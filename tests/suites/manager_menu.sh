#!/usr/bin/env bash
# The manager's menu over its list, as the soft-key table places it, in a
# fresh home (the demo preinstalled, Iconic and Three installed) with the
# demo's MIDlet Form selected: the menu (first submenu Applications, second
# Settings, then the screen's commands), the Applications submenu, where
# a preinstalled suite offers neither Delete nor Move, and the Settings
# submenu (Browser, Install file, Install locations); then End, with the
# menu still open, ends the run, which prints nothing and ends with status 0. Each shot
# equals FIXTURES/<name>.png pixel for pixel. Exits 77 (skipped) without
# ImageMagick.
#   manager_menu.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
fresh_home
for suite in Iconic Three; do run -install "file://$suites/$suite.jad" -force >/dev/null; done
printf '%s\n' idle 'key down' 'key soft2' idle "shot $home/menu.png" 'key select' idle "shot $home/applications.png" \
  'key left' idle 'key down' 'key select' idle "shot $home/settings.png" 'key end' >"$home.script"
played=$(VYLO_INPUT_SCRIPT="$home.script" run)
status=0
if [ "$played" != $'$ vylo\n(status 0)' ]; then
  printf 'End with the menu open did not end the run cleanly; it printed:\n%s\n' "$played"
  status=1
fi
goldens_differ "$fixtures" "$home" "${MANAGER_MENU_KEEP:-}" menu applications settings || status=1
exit $status
