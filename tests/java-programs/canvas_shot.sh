#!/usr/bin/env bash
# CanvasShot's Canvas in the form window, with its title and soft keys.
#   headless CASE: the case's input script is played and each shot equals
#     its golden image pixel for pixel. Cases:
#       240x320, 480x640  the Canvas with its title and two commands
#       commands          300 commands: the menu open, then scrolled to its end,
#                         then the screen turned under it
#       long              a title and a command label of 100,000 characters
#       full              switched to full screen: no title, no soft keys
#       fullback          switched to full screen and back: as 240x320
#   xvfb: on an Xvfb of its own, the window (grabbed with xwd) equals the
#     240x320 golden image enlarged twice, and F1 and clicks on the soft-key
#     bar typed by xdotool give the upcalls the same input gives headless.
# Usage: canvas_shot.sh headless CASE|xvfb GOLDEN_DIR RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
mode=$1
case_name=
if [ "$mode" = headless ]; then case_name=$2; shift; fi
golden=$2 runner=$3
shift 3
emulator=("$@")
screen_test_begin

require_tools identify compare convert
[ "$mode" = xvfb ] && require_tools Xvfb xwd xdotool
mkdir "$work/home"
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     -Dcom.vylo.ams.Main.program=CanvasShot -DCanvasShot.hold=true)

# The commands the soft keys' upcalls gave the Canvas, in order.
upcalls() { grep '^\[JAVA\]command ' "$work/out" 2>/dev/null; }

# Plays the script; each "shot NAME.png" of it must equal GOLDEN_DIR/PREFIX_NAME.png.
headless() {  # screen prefix script [java options...]
  local screen=$1 prefix=$2 script=$3
  shift 3
  run_script "$script" 90 "$@"
  grep -qxF "[JAVA]painted" "$work/out" || fail "no paint"
  local shot differing
  for shot in $(sed -n 's/^shot //p' "$script"); do
    differing=$(compare -metric AE "$golden/${prefix}_$shot" "$work/$shot" null: 2>&1)
    [ "$differing" = 0 ] || fail "$shot differs from ${prefix}_$shot in ${differing:-every} pixels"
  done
  # The soft keys are laid out once, with the screen's last command.
  local adds
  adds=$(grep -o 'addCommand w=[01]' "$work/trace" | sed 's/addCommand w=//' | tr -d '\n')
  [[ $adds =~ ^0*1$ ]] || fail "addCommand relayout flags $adds"
  rm -f "$work"/*.png "$work/trace"
  echo "the shots of $prefix $* equal their golden images"
}

if [ "$mode" = headless ]; then
  case $case_name in
    240x320|480x640)
      printf '%s\n' idle "shot shown.png" >"$work/script"
      headless "$case_name" "canvas_$case_name" "$work/script"
      ;;
    commands)
      # The deferred refresh of a throttled flush is a timer, which idle does not wait for.
      printf '%s\n' idle "key soft2" idle "shot menu.png" "key up" idle "shot menu_end.png" \
        "rotate 90" idle "wait 300" idle "shot menu_turned.png" >"$work/script"
      headless 240x320 canvas_commands "$work/script" -DCanvasShot.commands=300
      ;;
    long)
      printf '%s\n' idle "shot shown.png" >"$work/script"
      headless 240x320 canvas_long "$work/script" -DCanvasShot.long=true
      ;;
    full)
      # The deferred refresh of a throttled flush is a timer, which idle does not wait for.
      printf '%s\n' idle "wait 300" idle "shot shown.png" >"$work/script"
      headless 240x320 canvas_full "$work/script" -DCanvasShot.full=on
      ;;
    fullback)
      printf '%s\n' idle "wait 300" idle "shot shown.png" >"$work/script"
      headless 240x320 canvas_240x320 "$work/script" -DCanvasShot.full=both
      ;;
    *) echo "unknown case $case_name"; exit 2 ;;
  esac
  exit 0
fi

# The soft keys headless: F1, then a tap on the right half of the bar.
printf '%s\n' idle "key soft1" idle "pen down 200 308" "pen up 200 308" idle "shot keys.png" >"$work/script"
run_script "$work/script" 90
upcalls >"$work/want.upcalls"
printf "%s\n" "[JAVA]command Command 1" "[JAVA]command Exit" | diff -u - "$work/want.upcalls" || fail "headless soft keys gave: $(cat "$work/want.upcalls")"
# The form trace names both screen commands the soft keys posted.
[ "$(grep -c '^upcall 1 screenCommand 0 11[34]$' "$work/trace")" = 2 ] || fail "trace: $(grep '^upcall' "$work/trace")"
rm -f "$work/trace"

start_xvfb
run_on_x '^\[JAVA\]painted$'
grab_equals "$golden/canvas_240x320_shown.png"
echo "the window equals the golden image enlarged twice"
# The same soft keys typed and clicked (the window shows the screen twice as large).
xdotool windowfocus --sync "$window" key F1 || fail "xdotool key"
sleep 1
xdotool mousemove --window "$window" 400 616 click 1 || fail "xdotool click"
for _ in $(seq 100); do [ "$(upcalls | wc -l)" -ge 2 ] && break; sleep 0.1; done
upcalls | diff -u "$work/want.upcalls" - || fail "the upcalls differ from those of the same input headless"
echo "F1 and a click on the soft-key bar gave the upcalls they give headless"
