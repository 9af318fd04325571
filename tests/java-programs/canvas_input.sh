#!/usr/bin/env bash
# CanvasInput's Canvas in the form window, given keys, the pen and commands.
#   headless CASE: FIXTURES/CASE.script is played and the program's lines
#     equal FIXTURES/CASE.expected. Cases: keys, pen, commands (six commands;
#     its last shot, in full screen, is the Canvas's colour alone: no bars).
#   xvfb: on an Xvfb of its own, the keys of the keys case typed by xdotool
#     print the lines of FIXTURES/keys.expected; the held key is pressed
#     once, as the server's auto-repeat comes at a pace of its own, so that
#     case's "repeated" lines are left out.
# Usage: canvas_input.sh headless CASE|xvfb FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick for commands, and for xvfb without
# Xvfb or xdotool.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
mode=$1
case_name=keys
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 runner=$3
shift 3
emulator=("$@")
screen_test_begin

[ "$case_name" = commands ] && require_tools identify
[ "$mode" = xvfb ] && require_tools Xvfb xdotool
mkdir "$work/home"
options=(-Dcom.vylo.ams.Main.program=CanvasInput -DCanvasInput.hold=true)
[ "$case_name" = commands ] && options+=(-DCanvasInput.commands=six)
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner" "${options[@]}")

if [ "$mode" = headless ]; then
  script=$fixtures/$case_name.script
  run_script "$script" 90
  lines | diff -u "$fixtures/$case_name.expected" - || fail "the lines differ from $case_name.expected"
  if [ "$case_name" = commands ]; then
    colours=$(identify -format '%k' "$work/$last_shot") || fail "identify $last_shot"
    [ "$colours" = 1 ] || fail "the full screen shows $colours colours, not the Canvas's alone"
  fi
  echo "the $case_name input gave the lines of $case_name.expected"
  exit 0
fi

start_xvfb
run_on_x '^\[JAVA\]painted'
xdotool windowfocus --sync "$window" || fail "xdotool windowfocus"
# The keys script's keys as a keyboard types them: KP_Begin is the pad's
# centre, KP_Multiply the star key, Shift+3 '#' and Shift+8 '*'; F1 and F2
# the soft keys.
type() { xdotool "$@" || fail "xdotool $*"; }
type key 5 0 Up Return BackSpace
type keydown KP_Begin key Return keyup KP_Begin
type key KP_Multiply numbersign shift+3 shift+8 a
type key Down F1 F2
grep -v '^repeated ' "$fixtures/keys.expected" >"$work/want"
want=$(wc -l <"$work/want")
for _ in $(seq 200); do [ "$(lines | wc -l)" -ge "$want" ] && break; sleep 0.1; done
sleep 0.5  # nothing more may come
lines | diff -u "$work/want" - || fail "the typed keys gave other lines than keys.expected"
echo "the keys typed by xdotool gave the lines of keys.expected"
