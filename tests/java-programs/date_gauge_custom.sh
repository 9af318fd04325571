#!/usr/bin/env bash
# DateFields, Gauges and CustomItems in the form window (the programs
# DateGauge, CustomItems and WholeForm).
#   headless CASE: FIXTURES/CASE.script is played on a 240x320 screen (a
#     line "repeat N LINE" stands for LINE N times); each "shot NAME.png"
#     equals FIXTURES/CASE_NAME.png pixel for pixel, or
#     FIXTURES/CASE_NAME_alt.png where there is one (a running gauge shows
#     either of its two frames); a shot NAME_again.png equals the run's
#     NAME.png; where the screen has a ticker its strip is left out (it
#     moves with the clock). The program's lines equal FIXTURES/CASE.lines
#     but for the CustomItem paints and drags: the paints, each kind once,
#     equal FIXTURES/CASE.paints where there is one (a repaint an item asks
#     for has no fixed place among the other callbacks); the pen's moves
#     after a line "# drags" come in bursts, each after a pause: each
#     burst's first move must be reported, at its point, with fewer drags
#     than moves in all (at most one per 40 ms). Where there is one, the
#     values the gauges posted (sub-code 15 of the form trace, as
#     "15 VALUE") equal FIXTURES/CASE.upcalls. Nothing on stderr says a post
#     was dropped. Cases: dates datebad gauges activity focus alert alert1
#     alert2 (DateGauge), grid gridresize gridscroll custombad (CustomItems), whole
#     (WholeForm).
#   xvfb: on an Xvfb of its own, the gauges screen grabbed with xwd equals
#     gauges_shown.png enlarged twice; Right typed by xdotool raises the
#     focused gauge as the script's first key does, leaving the window equal
#     to gauges_right.png enlarged twice; F1 prints the values of the
#     script's first Save.
# DATE_GAUGE_CUSTOM_KEEP=DIR: the run's shots, lines and trace are copied to
# DIR (to look at, and to take as goldens once checked by eye).
# Usage: date_gauge_custom.sh headless CASE|xvfb FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
mode=$1
case_name=gauges
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 runner=$3
shift 3
emulator=("$@")
screen_test_begin
keep_dir=${DATE_GAUGE_CUSTOM_KEEP:-}

# The program and its screen for each case; alertN is the alert screen
# after N indicator steps, gridresize and gridscroll the grid screen.
program_case=$case_name steps=0
case $case_name in
  dates | datebad | gauges | activity | focus) program=DateGauge ;;
  alert | alert[123]) program=DateGauge program_case=alert steps=${case_name#alert} ;;
  grid | custombad) program=CustomItems ;;
  gridresize | gridscroll) program=CustomItems program_case=grid ;;
  whole) program=WholeForm ;;
  *) echo "no case $case_name"; exit 2 ;;
esac
ticker_rows=
[ "$case_name" = whole ] && ticker_rows=26,44

require_tools identify compare convert
[ "$mode" = xvfb ] && require_tools Xvfb xwd xdotool
mkdir -p "$work/home"
# The host's zone is not UTC: the form window must not apply it to dates.
run=(env TZ=America/New_York VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     "-Dcom.vylo.ams.Main.program=$program" "-D$program.case=$program_case" "-D$program.hold=true"
     "-DDateGauge.steps=${steps:-0}")

# A copy of the image without the ticker strip, where the screen has one.
masked() {  # image -> prints the path of the copy
  local out=$work/masked_$(basename "$1")
  if [ -n "$ticker_rows" ]; then
    convert "$1" -fill black -draw "rectangle 0,${ticker_rows%,*} 239,${ticker_rows#*,}" "$out" || fail "convert $1"
  else
    cp "$1" "$out"
  fi
  echo "$out"
}

differing() {  # want shot -> number of differing pixels
  compare -metric AE "$(masked "$1")" "$(masked "$2")" null: 2>&1
}

check_case_shots() {  # script
  local shot want alt count
  for shot in $(sed -n 's/^shot //p' "$1"); do
    case $shot in
      *_again.png) want=$work/${shot%_again.png}.png ;;
      *) want=$fixtures/${case_name}_$shot ;;
    esac
    [ -f "$want" ] || fail "no golden image $(basename "$want")"
    count=$(differing "$want" "$work/$shot")
    alt=$fixtures/${case_name}_${shot%.png}_alt.png
    if [ "$count" != 0 ] && [ -f "$alt" ]; then count=$(differing "$alt" "$work/$shot"); fi
    [ "$count" = 0 ] || fail "$shot differs from $(basename "$want") in ${count:-every} pixels"
  done
}

# The CustomItem drags: the pen's strokes on an item follow a line "# drags"
# of the script up to its "pen up"; the moves after each "wait" form a
# burst. The first move of each burst must be reported (more than 40 ms have
# passed since the last drag), each drag at a point of a move, and fewer
# drags than moves in all. Coordinates are the item's: the moves' screen
# points less the item's origin, from the block's pen down and the first
# pointerPressed line.
check_drags() {  # script
  local sx sy ix iy
  read -r sx sy < <(sed -n '/^# drags/,/^pen up/s/^pen down //p' "$1" | head -1)
  read -r ix iy < <(lines | sed -n 's/.* pointerPressed \(-*[0-9]*\),\(-*[0-9]*\)$/\1 \2/p' | head -1)
  [ -n "${sx:-}" ] && [ -n "${ix:-}" ] || fail "no pen down after a line \"# drags\", or no pointerPressed line"
  awk -v dx=$((sx - ix)) -v dy=$((sy - iy)) '
    FNR == NR {
      if ($0 ~ /^# drags/) on = 1
      if (!on) next
      if ($1 == "wait") burst++
      if ($1 == "pen" && $2 == "move") {
        p = ($3 - dx) "," ($4 - dy)
        moves++; point[p] = 1
        if (!(burst in first)) first[burst] = p
      }
      if ($1 == "pen" && $2 == "up") on = 0
      next
    }
    / pointerDragged / { drags++; if (!($NF in point)) { print "a drag at " $NF " where no move was"; bad = 1 } seen[$NF] = 1 }
    END {
      for (b in first) if (!(first[b] in seen)) { print "the burst starting at " first[b] " was not reported"; bad = 1 }
      if (drags >= moves) { print drags " drags for " moves " moves"; bad = 1 }
      exit bad
    }' "$1" <(lines) || fail "the drags were not reported as they should"
}

# The values the gauges posted (sub-code 15 of the form trace, as "15 VALUE").
gauge_values() { awk '/^upcall 15 / { print $2, $NF }' "$work/trace" 2>/dev/null; }

# The CustomItem paints, each kind once: a repaint the item asks for runs as
# a serial call, whose place among the upcalls and whose merging with a
# pending one vary; the shots show what was painted.
paints() { lines | grep ' paint ' | sort -u; }

if [ "$mode" = headless ]; then
  script=$work/script
  expand_script "$fixtures/$case_name.script"
  run_script "$script" 240
  lines | grep -v ' pointerDragged \| paint ' | diff -u "$fixtures/$case_name.lines" - ||
    fail "the lines differ from $case_name.lines"
  check_case_shots "$script"
  if [ -f "$fixtures/$case_name.upcalls" ]; then
    gauge_values | diff -u "$fixtures/$case_name.upcalls" - || fail "the gauge values posted differ from $case_name.upcalls"
  fi
  if [ -f "$fixtures/$case_name.paints" ]; then
    paints | diff -u "$fixtures/$case_name.paints" - || fail "the paints differ from $case_name.paints"
  fi
  grep -q '^# drags' "$script" && check_drags "$script"
  if grep -i "dropped" "$work/err"; then fail "a post was dropped"; fi
  echo "the $case_name shots equal their golden images"
  exit 0
fi

start_xvfb
run_on_x '^\[JAVA\]shown$'
grab_equals "$fixtures/gauges_shown.png"
echo "the window equals gauges_shown.png enlarged twice"
xdotool key --window "$window" Right 2>/dev/null || fail "xdotool key Right"
grab_equals "$fixtures/gauges_right.png"
echo "the window equals gauges_right.png enlarged twice"
xdotool key --window "$window" F1 2>/dev/null || fail "xdotool key F1"
# The script's lines up to the end of its first Save's values.
awk 'saved && !/^  / { exit } /^command Save$/ { saved = 1 } { print }' "$fixtures/gauges.lines" >"$work/want.lines"
for _ in $(seq 200); do lines | cmp -s "$work/want.lines" - && break; sleep 0.1; done
lines | diff -u "$work/want.lines" - || fail "Right and F1 typed by xdotool printed otherwise than the script's first lines"
echo "Right and F1 typed by xdotool printed what the script's first lines say"
