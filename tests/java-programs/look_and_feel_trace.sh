#!/usr/bin/env bash
# LookAndFeelScreens in the form window: the messages that the changes it
# makes while a screen is shown send, read from the form trace between its
# "mark ..." titles, equal LookAndFeelScreens.trace (object addresses, item
# ids, upcalls and the time of day a DateField without a date passes left out).
# Usage: look_and_feel_trace.sh EXPECTED RUNNER EMULATOR...
set -u
expected=$1
runner=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
env -u DISPLAY VYLO_HEADLESS=1 VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "$@" "$runner" \
  -Dcom.vylo.ams.Main.program=javax.microedition.lcdui.LookAndFeelScreens >"$work/out" 2>"$work/err"
status=$?
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err"; echo "--- trace:"; cat "$work/trace"; exit 1; }
[ $status = 0 ] || fail "exit status $status"
# Each marked stretch starts at a title "mark X" and ends at the title set back after "mark X-ed".
sed -n '/setTitle .*"mark /,/setTitle .*"mark .*changed"/p' "$work/trace" | grep -v '^upcall ' |
  sed -E 's/@[0-9a-f]*/@/g; s/(dateField w=[0-9]+ \{1, [0-9]+), -?[0-9]+, -?[0-9]+, /\1, TIME, /; s/w=[0-9]{5,}/w=ID/' >"$work/seen"
diff -u "$expected" "$work/seen" || fail "the marked stretches differ"
echo "the changes reached the form window"
