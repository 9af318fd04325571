#!/usr/bin/env bash
# FormItems' screens in the form window.
#   headless CASE: FIXTURES/CASE.script is played on the case's screen; each
#     "shot NAME.png" equals FIXTURES/CASE_NAME.png pixel for pixel (the
#     ticker strip left out where the screen has a ticker: it moves with the
#     clock), a shot NAME_again.png equals NAME.png, a shot NAME_later.png
#     equals NAME.png and its ticker shows the start of the text of
#     FIXTURES/CASE_ticker_text.png (show's for tickerscroll), the program's lines
#     equal FIXTURES/CASE.lines and, where there is one, the items that got
#     the focus (by their order of creation, from the form trace) equal
#     FIXTURES/CASE.focus. Cases: show scroll tickerscroll alert ticker many
#     bad.
#   xvfb: on an Xvfb of its own, the scroll screen grabbed with xwd equals
#     scroll_top.png enlarged twice; the Down keys of scroll.script up to its
#     shot "bottom" typed by xdotool focus the same items and leave the
#     window equal to scroll_bottom.png enlarged twice.
# Usage: form_items.sh headless CASE|xvfb FIXTURES SUITE_JAR RUNNER EMULATOR...
# SUITE_JAR is the suite whose picture the ImageItems show.
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
mode=$1
case_name=scroll
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 suite=$3 runner=$4
shift 4
emulator=("$@")
screen_test_begin

require_tools identify compare convert
[ "$mode" = xvfb ] && require_tools Xvfb xwd xdotool
mkdir -p "$work/home/files"
cp "$suite" "$work/home/files/" || fail "no suite $suite"
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     -Dcom.vylo.ams.Main.program=FormItems "-Dcom.vylo.ams.Main.suite=/$(basename "$suite")"
     "-DFormItems.case=$case_name" -DFormItems.hold=true)

# The items that got the focus, one a line, each by the order in which the
# form window first named its id (1 for the first item made: each item's
# default command is set, or it is inserted, right after it is made).
focused() {
  awk '/ setItemDefaultCommand w=/ { id = $0; sub(/.* w=/, "", id); sub(/ .*/, "", id); add(id) }
       / insertItem / { id = $0; sub(/.*\{/, "", id); sub(/,.*/, "", id); add(id) }
       /^upcall 4 / { print (($NF in order) ? order[$NF] : "unknown " $NF) }
       function add(id) { if (id != 0 && !(id in order)) order[id] = ++count }' "$work/trace" 2>/dev/null
}

# Rows 26 to 44 are the ticker strip of a screen with a ticker.
masked() {  # image -> prints the path of a copy without the ticker strip
  local out=$work/masked_$(basename "$1")
  if [ "$case_name" = show ] || [ "$case_name" = ticker ] || [ "$case_name" = tickerscroll ]; then
    convert "$1" -fill black -draw "rectangle 0,26 239,44" "$out" || fail "convert $1"
  else
    cp "$1" "$out"
  fi
  echo "$out"
}

# The ticker strip's inside (rows 27 to 43, from column 1 to the strip's
# right border: 238, or 225 beside the scroll bar of tickerscroll) shows the
# start of FIXTURES/CASE_ticker_text.png where its text has come in from
# the right: the text with its line feeds as spaces, entered by now.
ticker_shows_text() {  # shot
  local text=$fixtures/${case_name/tickerscroll/show}_ticker_text.png strip=$work/strip.png at width inside=238
  [ "$case_name" = tickerscroll ] && inside=225
  convert "$1" -crop ${inside}x17+1+27 +repage "$strip" || fail "convert $1"
  at=$(convert "$strip" -trim -format '%X' info: 2>/dev/null | tr -d +)
  [ -n "$at" ] && [ "$at" -lt "$inside" ] || fail "the ticker strip of $(basename "$1") shows no text"
  width=$((inside - at))
  [ "$width" -gt "$(identify -format %w "$text")" ] && width=$(identify -format %w "$text")
  convert "$strip" -crop "${width}x17+$at+0" +repage "$work/shown_text.png" &&
    convert "$text" -crop "${width}x17+0+0" +repage "$work/want_text.png" || fail "convert"
  differing=$(compare -metric AE "$work/want_text.png" "$work/shown_text.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "the ticker of $(basename "$1") differs from the start of its text in ${differing:-every} pixels"
}

same() {  # golden shot -> number of differing pixels
  compare -metric AE "$(masked "$1")" "$(masked "$2")" null: 2>&1
}

if [ "$mode" = headless ]; then
  script=$fixtures/$case_name.script
  run_script "$script" 180
  for shot in $(sed -n 's/^shot //p' "$script"); do
    case $shot in
      *_again.png) want=$work/${shot%_again.png}.png ;;
      *_later.png)
        want=$work/${shot%_later.png}.png
        ticker_shows_text "$work/$shot"
        ;;
      *) want=$fixtures/${case_name}_$shot ;;
    esac
    differing=$(same "$want" "$work/$shot")
    [ "$differing" = 0 ] || fail "$shot differs from $(basename "$want") in ${differing:-every} pixels"
  done
  lines | diff -u "$fixtures/$case_name.lines" - || fail "the lines differ from $case_name.lines"
  if [ -f "$fixtures/$case_name.focus" ]; then
    focused | diff -u "$fixtures/$case_name.focus" - || fail "the focus moved otherwise than $case_name.focus says"
  fi
  echo "the $case_name shots equal their golden images"
  exit 0
fi

start_xvfb
run_on_x '^\[JAVA\]shown$'
grab_equals "$fixtures/scroll_top.png"
echo "the window equals scroll_top.png enlarged twice"
downs=$(sed -n '/^shot bottom.png/q; /^key down/p' "$fixtures/scroll.script" | wc -l)
xdotool windowfocus --sync "$window" || fail "xdotool windowfocus"
for _ in $(seq "$downs"); do
  xdotool key Down || fail "xdotool key"
  sleep 0.3  # one key at a time, as the script's keys come
done
grab_equals "$fixtures/scroll_bottom.png"
# The Down keys focus items in rising order: the first rising run of scroll.focus.
awk 'NR > 1 && $1 <= last { exit } { print; last = $1 }' "$fixtures/scroll.focus" >"$work/want.focus"
focused | diff -u "$work/want.focus" - || fail "the typed keys focused other items than scroll.focus says"
echo "$downs Down keys typed by xdotool focused the items the script's keys focus and scrolled the same way"
