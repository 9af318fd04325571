#!/usr/bin/env bash
# The manager over a tree of 10,000 suites built in memory
# (-Dcom.vylo.ams.testTree=10000: folder "All" with 13,000 entries, folder
# "Nested"), in a fresh home: the list of All (top.png), 40 rows down
# (down.png), the scroll bar's thumb dragged to the bottom (end.png), Up
# bringing the focused row back into view (up.png), the End key up to the
# root with All selected (root.png), All opened again (reopened.png), then
# the End key twice leaves. Each shot equals FIXTURES/NAME.png pixel for
# pixel. Exits 77 (skipped) without ImageMagick.
#   manager_tree.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
fresh_home
# The first plain start preinstalls the demo; the tree run then shows the list at once.
VYLO_INPUT_SCRIPT="$here/leave.script" run >/dev/null
shots=(top down end up root reopened)
{
  echo idle
  echo "shot $home/top.png"
  for _ in $(seq 40); do echo "key down"; done
  echo idle
  echo "shot $home/down.png"
  # The thumb sits just below the bar's up arrow; dragged past the trough's end.
  echo "pen down 234 40"
  echo "pen move 234 160"
  echo "pen move 234 319"
  echo "pen up 234 319"
  echo idle
  echo "shot $home/end.png"
  echo "key up"
  echo idle
  echo "shot $home/up.png"
  echo "key end"
  echo idle
  echo "shot $home/root.png"
  echo "key select"
  echo idle
  echo "shot $home/reopened.png"
  echo "key end"
  echo idle
  echo "key end"
} >"$home.script"
out=$(VYLO_INPUT_SCRIPT="$home.script" run -Dcom.vylo.ams.testTree=10000)
status=0
if [ "$(printf '%s\n' "$out" | tail -n 1)" != "(status 0)" ]; then
  printf '%s\n' "$out"
  status=1
fi
# A shot not taken differs too: compare names the missing file.
goldens_differ "$fixtures" "$home" "${MANAGER_TREE_KEEP:-}" "${shots[@]}" || status=1
exit $status
