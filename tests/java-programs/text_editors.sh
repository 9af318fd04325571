#!/usr/bin/env bash
# TextEditors' TextBoxes and TextFields on the edit control.
#   headless CASE: FIXTURES/CASE.script is played on the case's screens (a
#     line "repeat N LINE" stands for LINE N times); each "shot NAME.png"
#     equals FIXTURES/CASE_NAME.png pixel for pixel; the program's lines
#     equal FIXTURES/CASE.lines; nothing on stderr says a post was dropped.
#     Cases: kinds filter lines field long typed queued.
#   xvfb: on an Xvfb of its own, the typed case's TextField gets "Hello"
#     from xdotool type and Down moves the focus on (so that no caret
#     blinks in the grab): the window grabbed with xwd equals typed_left.png
#     enlarged twice, and F1 prints the command line of typed.lines.
# TEXT_EDITORS_KEEP=DIR: the run's shots, lines and trace are copied to DIR
# (to look at, and to take as goldens once checked by eye).
# Usage: text_editors.sh headless CASE|xvfb FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
mode=$1
case_name=typed
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 runner=$3
shift 3
emulator=("$@")
screen_test_begin
keep_dir=${TEXT_EDITORS_KEEP:-}

require_tools identify compare convert
[ "$mode" = xvfb ] && require_tools Xvfb xwd xdotool
mkdir -p "$work/home"
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     -Dcom.vylo.ams.Main.program=TextEditors "-DTextEditors.case=$case_name" -DTextEditors.hold=true)

if [ "$mode" = headless ]; then
  script=$work/script
  expand_script "$fixtures/$case_name.script"
  run_script "$script" 240
  check_shots "$script"
  lines | diff -u "$fixtures/$case_name.lines" - || fail "the lines differ from $case_name.lines"
  if grep -i "dropped" "$work/err"; then fail "a post was dropped"; fi
  echo "the $case_name shots equal their golden images"
  exit 0
fi

start_xvfb
run_on_x '^\[JAVA\]shown$'
xdotool type --window "$window" Hello 2>/dev/null || fail "xdotool type"
xdotool key --window "$window" Down 2>/dev/null || fail "xdotool key Down"
grab_equals "$fixtures/typed_left.png"
echo "the window equals typed_left.png enlarged twice"
xdotool key --window "$window" F1 2>/dev/null || fail "xdotool key F1"
want=$(grep -m1 '^command ' "$fixtures/typed.lines")
for _ in $(seq 200); do lines | grep -qxF "$want" && break; sleep 0.1; done
lines | grep -qxF "$want" || fail "F1 did not print: $want"
echo "xdotool typed what the script types: $want"
