#!/usr/bin/env bash
# The window demo started through the front end.
#   headless: plays window_demo.script; the messages logged equal
#     window_demo.expected, and the shot is read by identify and equals the
#     golden image pixel for pixel.
#   xvfb: on an Xvfb of its own, the window (grabbed with xwd) equals the
#     golden image enlarged twice; keys typed and a click made by xdotool
#     arrive as WM_KEYDOWN, WM_CHAR, WM_KEYUP and WM_LBUTTON messages;
#     closing the window ends the program with status 0.
# Usage: window_demo_test.sh headless|xvfb DEMO X11_WM_STUB TESTS_WSYS_DIR EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
mode=$1 demo=$2 stub=$3 dir=$4
shift 4
emulator=("$@")
golden=$dir/../fixtures/wsys/window_demo.png
work=$(mktemp -d)
xvfb= program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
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

if [ "$mode" = headless ]; then
  (cd "$work" && env -u DISPLAY -u VYLO_SCREEN VYLO_HEADLESS=1 VYLO_INPUT_SCRIPT="$dir/window_demo.script" \
    "${emulator[@]}" "$demo" >"$work/out" 2>"$work/err") || fail "exit status $?"
  diff -u "$dir/window_demo.expected" "$work/out" || fail "the messages differ from window_demo.expected"
  [ -s "$work/err" ] && fail "wrote to stderr"
  described=$(identify -format '%m %w %h %z' "$work/window_demo.png")
  [ "$described" = "PNG 240 320 8" ] || fail "identify says: $described"
  differing=$(compare -metric AE "$golden" "$work/window_demo.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the shot differs from $golden in $differing pixels"
  echo "messages as expected; shot read by identify ($described), equal to the golden image"
  exit 0
fi

# Only clients with the cookie get in (libXau reads it from $XAUTHORITY): an
# entry for any address and display, MIT-MAGIC-COOKIE-1, 16 random bytes.
{
  printf '\377\377\0\0\0\0\0\22MIT-MAGIC-COOKIE-1\0\20'
  head -c 16 /dev/urandom
} >"$work/auth"
export XAUTHORITY=$work/auth
# Xvfb takes a free display number and writes it to fd 3.
Xvfb -displayfd 3 -auth "$work/auth" -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -1 "$work/display")

# wait_for LINE: until the program has printed LINE (10 s at most).
wait_for() {
  for _ in $(seq 200); do grep -qxF "$1" "$work/out" && return 0; sleep 0.05; done
  fail "no '$1'"
}

env -u VYLO_HEADLESS -u VYLO_INPUT_SCRIPT -u VYLO_SCALE -u VYLO_SCREEN "${emulator[@]}" "$demo" >"$work/out" 2>"$work/err" &
program=$!
for _ in $(seq 200); do grep -q '^window ' "$work/out" 2>/dev/null && break; sleep 0.05; done
window=$(sed -n 's/^window //p' "$work/out")
[ -n "$window" ] || fail "no window"

convert "$golden" -sample 200% "$work/want.ppm" || fail "convert"
differing=
for _ in $(seq 200); do  # up to 10 s: a loaded machine paints late
  xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
    differing=$(compare -metric AE "$work/shot.xwd" "$work/want.ppm" null: 2>&1) && [ "$differing" = 0 ] && break
  sleep 0.05
done
[ "$differing" = 0 ] || fail "the window differs from the headless shot enlarged twice in ${differing:-every} pixels"
echo "the window equals the headless shot enlarged twice"

# Window pixel (60, 140) is screen pixel (30, 70): the child's (10, 10).
xdotool windowfocus --sync "$window" key --delay 20 F1 7 mousemove --window "$window" 60 140 click 1 ||
  fail "xdotool"
wait_for "child WM_LBUTTONUP 10,10"
"${emulator[@]}" "$stub" close "$window" || fail "stub close"
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
kill -0 "$program" 2>/dev/null && fail "still running after the close message"
wait "$program" || fail "exit status $?"
program=
grep -v -e '^window ' -e WM_MOUSEMOVE -e WM_SIZE -e WM_ACTIVATE "$work/out" | diff -u - <(cat <<'LOG'
main WM_KEYDOWN 0x70 repeat 0
main WM_KEYUP 0x70 repeat 1
main WM_KEYDOWN 0x37 repeat 0
main WM_CHAR 0x0037 repeat 0
main WM_KEYUP 0x37 repeat 1
child WM_LBUTTONDOWN 10,10
child WM_LBUTTONUP 10,10
main WM_CLOSE
loop ended
LOG
) || fail "the messages differ"
[ -s "$work/err" ] && fail "wrote to stderr"
echo "keys and the click arrived as messages; closing ended the program"
