#!/usr/bin/env bash
# CanvasShot's Canvas in the form window, with its title and soft keys.
#   headless CASE: the case's input script is played and each shot equals
#     its golden image pixel for pixel. Cases:
#       240x320, 480x640  the Canvas with its title and two commands
#       commands          300 commands: the menu open, then scrolled to its end
#       long              a title and a command label of 100,000 characters
#       full              switched to full screen: no title, no soft keys
#       fullback          switched to full screen and back: as 240x320
#   xvfb: on an Xvfb of its own, the window (grabbed with xwd) equals the
#     240x320 golden image enlarged twice, and F1 and clicks on the soft-key
#     bar typed by xdotool give the upcalls the same input gives headless.
# Usage: canvas_shot.sh headless CASE|xvfb GOLDEN_DIR RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
mode=$1
case_name=
if [ "$mode" = headless ]; then case_name=$2; shift; fi
golden=$2 runner=$3
shift 3
emulator=("$@")
work=$(mktemp -d)
xvfb= program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$work/out" 2>/dev/null; echo "--- stderr:"; cat "$work/err" 2>/dev/null; exit 1; }

tools=(identify compare convert)
[ "$mode" = xvfb ] && tools+=(Xvfb xwd xdotool)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup.sh installs it)"; exit 77; }
done
mkdir "$work/home"
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     -Dcom.vylo.ams.Main.manager=CanvasShot -DCanvasShot.hold=true)

# The commands the soft keys' upcalls gave the Canvas, in order.
upcalls() { grep '^\[JAVA\]command ' "$work/out" 2>/dev/null; }

# Plays the script; each "shot NAME.png" of it must equal GOLDEN_DIR/PREFIX_NAME.png.
headless() {  # screen prefix script [java options...]
  local screen=$1 prefix=$2 script=$3
  shift 3
  (cd "$work" && exec env -u DISPLAY VYLO_SCREEN="$screen" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 \
    VYLO_INPUT_SCRIPT="$script" "${run[@]}" "$@" >"$work/out" 2>"$work/err") &
  program=$!
  local last
  last=$(sed -n 's/^shot //p' "$script" | tail -1)
  for _ in $(seq 900); do  # up to 90 s: a loaded machine runs the program slowly
    [ -s "$work/$last" ] && identify "$work/$last" >/dev/null 2>&1 && break
    kill -0 "$program" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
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
  kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  program=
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
      printf '%s\n' idle "key soft2" idle "shot menu.png" "key up" idle "shot menu_end.png" >"$work/script"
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
(cd "$work" && exec env -u DISPLAY VYLO_SCREEN=240x320 VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 \
  VYLO_INPUT_SCRIPT="$work/script" "${run[@]}" >"$work/out" 2>"$work/err") &
program=$!
for _ in $(seq 900); do
  [ -s "$work/keys.png" ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
program=
upcalls >"$work/want.upcalls"
printf "%s\n" "[JAVA]command Command 1" "[JAVA]command Exit" | diff -u - "$work/want.upcalls" || fail "headless soft keys gave: $(cat "$work/want.upcalls")"
# The form trace names both screen commands the soft keys posted.
[ "$(grep -c '^upcall 1 screenCommand 0 11[34]$' "$work/trace")" = 2 ] || fail "trace: $(grep '^upcall' "$work/trace")"
rm -f "$work/trace"

# Only clients with the cookie get in (libXau reads it from $XAUTHORITY): an
# entry for any address and display, MIT-MAGIC-COOKIE-1, 16 random bytes.
{
  printf '\377\377\0\0\0\0\0\22MIT-MAGIC-COOKIE-1\0\20'
  head -c 16 /dev/urandom
} >"$work/auth"
export XAUTHORITY=$work/auth
Xvfb -displayfd 3 -auth "$work/auth" -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -1 "$work/display")

# The headless run's output goes first: the program truncates the file only
# once it has started, and its old "painted" line must not be read as new.
rm -f "$work/out" "$work/err"
env -u VYLO_HEADLESS -u VYLO_INPUT_SCRIPT -u VYLO_SCALE -u VYLO_SCREEN "${run[@]}" >"$work/out" 2>"$work/err" &
program=$!
for _ in $(seq 600); do grep -qxF "[JAVA]painted" "$work/out" 2>/dev/null && break; sleep 0.1; done
grep -qxF "[JAVA]painted" "$work/out" || fail "no paint"
window=$(xdotool search --name '^Vylo$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"
convert "$golden/canvas_240x320_shown.png" -sample 200% "$work/want.ppm" || fail "convert"
differing=
for _ in $(seq 200); do  # up to 20 s: a loaded machine paints late
  xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
    differing=$(compare -metric AE "$work/shot.xwd" "$work/want.ppm" null: 2>&1) && [ "$differing" = 0 ] && break
  sleep 0.1
done
[ "$differing" = 0 ] || fail "the window differs from the golden image enlarged twice in ${differing:-every} pixels"
echo "the window equals the golden image enlarged twice"
# The same soft keys typed and clicked (the window shows the screen twice as large).
xdotool windowfocus --sync "$window" key F1 || fail "xdotool key"
sleep 1
xdotool mousemove --window "$window" 400 616 click 1 || fail "xdotool click"
for _ in $(seq 100); do [ "$(upcalls | wc -l)" -ge 2 ] && break; sleep 0.1; done
upcalls | diff -u "$work/want.upcalls" - || fail "the upcalls differ from those of the same input headless"
echo "F1 and a click on the soft-key bar gave the upcalls they give headless"
