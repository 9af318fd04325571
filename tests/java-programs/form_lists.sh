#!/usr/bin/env bash
# FormLists' Lists and ChoiceGroups in the form window.
#   headless CASE: FIXTURES/CASE.script is played on the case's screen (a
#     line "repeat N LINE" stands for LINE N times); each "shot NAME.png"
#     equals FIXTURES/CASE_NAME.png pixel for pixel, a shot NAME_again.png
#     equals NAME.png; the program's lines equal FIXTURES/CASE.lines; where
#     there is one, the selections the form window posted (sub-codes 11 and
#     17 of its trace, as "11 ROW FLAG") equal FIXTURES/CASE.upcalls, and the
#     items that got the focus (by their order of creation) equal
#     FIXTURES/CASE.focus. Cases: implicit own hold itemcmds exclusive
#     multiple groups many.
#   xvfb: on an Xvfb of its own, the implicit screen grabbed with xwd
#     equals implicit_shown.png enlarged twice; a click by xdotool at twice
#     the point of the script's first tap leaves the window equal to
#     implicit_tapped.png enlarged twice and delivers the select command for
#     the same row (the first "command" line of implicit.lines).
# FORM_LISTS_KEEP=DIR: the run's shots, lines and trace are copied to DIR
# (to look at, and to take as goldens once checked by eye).
# Usage: form_lists.sh headless CASE|xvfb FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
mode=$1
case_name=implicit
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 runner=$3
shift 3
emulator=("$@")
screen_test_begin
keep_dir=${FORM_LISTS_KEEP:-}

require_tools identify compare convert
[ "$mode" = xvfb ] && require_tools Xvfb xwd xdotool
mkdir -p "$work/home"
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     -Dcom.vylo.ams.Main.program=FormLists "-DFormLists.case=$case_name" -DFormLists.hold=true)

# The selections posted: "11 ROW FLAG" for a List, "17 ROW FLAG" for a
# ChoiceGroup (the trace's line ends with the id, the row and the flag).
selections() {
  awk '/^upcall (11|17) / { print $2, $(NF - 1), $NF }' "$work/trace" 2>/dev/null
}

# The items that got the focus, one a line, each by the order in which the
# form window first named its id (1 for the first item made: each item's
# default command is set right after it is made, though the first item may
# take the focus before that). Two passes: the ids, then the focus upcalls.
focused() {
  awk 'FNR == NR { if (/ setItemDefaultCommand w=/) { id = $0; sub(/.* w=/, "", id); sub(/ .*/, "", id); add(id) }; next }
       /^upcall 4 / { print (($NF in order) ? order[$NF] : "unknown " $NF) }
       function add(id) { if (id != 0 && !(id in order)) order[id] = ++count }' "$work/trace" "$work/trace" 2>/dev/null
}

if [ "$mode" = headless ]; then
  script=$work/script
  expand_script "$fixtures/$case_name.script"
  run_script "$script" 240
  check_shots "$script"
  lines | diff -u "$fixtures/$case_name.lines" - || fail "the lines differ from $case_name.lines"
  if [ -f "$fixtures/$case_name.upcalls" ]; then
    selections | diff -u "$fixtures/$case_name.upcalls" - || fail "the selections posted differ from $case_name.upcalls"
  fi
  if [ -f "$fixtures/$case_name.focus" ]; then
    focused | diff -u "$fixtures/$case_name.focus" - || fail "the focus moved otherwise than $case_name.focus says"
  fi
  echo "the $case_name shots equal their golden images"
  exit 0
fi

start_xvfb
run_on_x '^\[JAVA\]shown$'
grab_equals "$fixtures/implicit_shown.png"
echo "the window equals implicit_shown.png enlarged twice"
read -r x y < <(sed -n 's/^pen down //p' "$fixtures/implicit.script" | head -1)
xdotool mousemove --window "$window" $((2 * x)) $((2 * y)) click 1 || fail "xdotool click"
grab_equals "$fixtures/implicit_tapped.png"
want=$(grep -m1 '^command ' "$fixtures/implicit.lines")
for _ in $(seq 200); do lines | grep -qxF "$want" && break; sleep 0.1; done
lines | grep -qxF "$want" || fail "the click did not print: $want"
echo "a click at twice ($x, $y) selected the row the script's tap selects: $want"
