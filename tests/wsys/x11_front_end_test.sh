#!/usr/bin/env bash
# The X11 front end against a real X server.
#   show: on an Xvfb of its own, x11-show's window (grabbed with xwd) equals
#     its pattern enlarged twice by ImageMagick; keys typed and held (the
#     server's auto-repeat), a click and a drag made by xdotool, unmap/map,
#     the hidden state and the close message arrive at the sink as EXPECTED
#     lists (repeated lines once); the square the program paints on a pen
#     down, the whole picture after unmap and map, and the turned screen
#     (sides swapped) show in the window;
#     closing ends the program.
#   depth16: on a 16-bit Xvfb with VYLO_SCALE=3, the window equals the
#     pattern enlarged three times, and closing ends the program.
#   unreachable: a display that is not there gives one line on stderr and
#     headless mode.
# Usage: x11_front_end_test.sh show|depth16|unreachable X11_SHOW X11_WM_STUB EXPECTED EMULATOR...
set -u
mode=$1 show=$2 stub=$3 expected=$4
shift 4
emulator=("$@")
work=$(mktemp -d)
xvfb= program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$work/out" 2>/dev/null; echo "--- stderr:"; cat "$work/err" 2>/dev/null; exit 1; }

if [ "$mode" = unreachable ]; then
  DISPLAY=:59999 "${emulator[@]}" "$show" >"$work/out" 2>"$work/err" || fail "exit status $?"
  [ "$(cat "$work/out")" = headless ] || fail "did not go on headless"
  [ "$(cat "$work/err")" = "vylo: cannot open X display ':59999'; running headless" ] || fail "not the one stderr line"
  echo "one line on stderr, then headless"
  exit 0
fi

for tool in Xvfb xwd xdotool convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup.sh installs it)"; exit 77; }
done

# Only clients with the cookie get in (libXau reads it from $XAUTHORITY): an
# entry for any address and display, MIT-MAGIC-COOKIE-1, 16 random bytes.
{
  printf '\377\377\0\0\0\0\0\22MIT-MAGIC-COOKIE-1\0\20'
  head -c 16 /dev/urandom
} >"$work/auth"
export XAUTHORITY=$work/auth
# Xvfb takes a free display number and writes it to fd 3.
depth=24 scale=2
[ "$mode" = depth16 ] && depth=16 scale=3
Xvfb -displayfd 3 -auth "$work/auth" -screen 0 1000x1000x$depth -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -1 "$work/display")

# wait_for LINE [N]: until the program has printed LINE N times (20 s at most:
# a loaded machine runs the program under qemu slowly).
wait_for() {
  for _ in $(seq 400); do [ "$(grep -cxF "$1" "$work/out")" -ge "${2:-1}" ] && return 0; sleep 0.05; done
  fail "no '$1'"
}

# show: no VYLO_SCALE, the window is twice the framebuffer.
settings=(-u VYLO_SCALE)
[ "$scale" = 2 ] || settings=(VYLO_SCALE=$scale)
env "${settings[@]}" "${emulator[@]}" "$show" "$work/pattern.ppm" "$work/turned.ppm" >"$work/out" 2>"$work/err" &
program=$!
for _ in $(seq 400); do grep -q '^window ' "$work/out" 2>/dev/null && break; sleep 0.05; done
window=$(sed -n 's/^window //p' "$work/out")
[ -n "$window" ] || fail "no window"

# same_picture WANT WHAT: until the window (grabbed by xwd) equals WANT (10 s at most:
# a loaded machine paints late).
same_picture() {
  local differing=
  for _ in $(seq 200); do
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
      differing=$(compare -metric AE "$work/shot.xwd" "$1" null: 2>&1) && [ "$differing" = 0 ] && return 0
    sleep 0.05
  done
  fail "$2: the window differs from it in ${differing:-every} pixels"
}

# close_ends_program: sends the close message; the program must end well.
close_ends_program() {
  "${emulator[@]}" "$stub" close "$window" || fail "stub close"
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$program" 2>/dev/null && fail "still running after the close message"
  wait "$program" || fail "exit status $?"
  program=
}

convert "$work/pattern.ppm" -sample "${scale}00%" "$work/want.ppm" || fail "convert"
same_picture "$work/want.ppm" "the pattern enlarged $scale times"
echo "window on a $depth-bit display equals the pattern enlarged $scale times"
if [ "$mode" = depth16 ]; then
  close_ends_program
  exit 0
fi

xdotool windowfocus --sync "$window" key --delay 20 Up Down Left Right Return Escape BackSpace F1 F3 F4 0 5 9 \
  numbersign asterisk a comma || fail "xdotool key"
wait_for "char 0x002c"
# Held past the server's auto-repeat delay, F2 goes down several times, up once.
xdotool keydown F2 sleep 1 keyup F2 || fail "xdotool keydown"
wait_for "key 0x71 up"
wait_for "key 0x71 down" 3
xdotool mousemove --window "$window" 21 41 click 1 mousedown 1 mousemove --window "$window" 61 81 mouseup 1 ||
  fail "xdotool mouse"
wait_for "pen up 30 40"
# The pen down painted a white square at 10,20: only that part changed.
convert "$work/pattern.ppm" +antialias -fill white -draw "rectangle 10,20 19,29" -sample 200% "$work/want.ppm" ||
  fail "convert"
same_picture "$work/want.ppm" "the pattern with the square"
echo "the changed part reached the window"
xdotool windowunmap "$window" || fail "xdotool windowunmap"
wait_for "activate 0"
xdotool windowmap "$window" || fail "xdotool windowmap"
wait_for "activate 1"
# Mapped again, the window has lost its pixels: it is drawn anew on Expose.
same_picture "$work/want.ppm" "the picture after unmap and map"
echo "exposed again, the window is drawn again"
# Turned, the framebuffer's sides swap and so do the window's.
xdotool windowfocus --sync "$window" key r || fail "xdotool key r"
wait_for "key 0x52 up"
convert "$work/turned.ppm" -sample 200% "$work/want.ppm" || fail "convert"
same_picture "$work/want.ppm" "the turned pattern enlarged twice"
echo "turned, the window takes the new sides"
"${emulator[@]}" "$stub" hide "$window" || fail "stub hide"
wait_for "activate 0" 2
"${emulator[@]}" "$stub" show "$window" || fail "stub show"
wait_for "activate 1" 2
close_ends_program
sed '/^window /d' "$work/out" | uniq | diff -u "$expected" - || fail "input differs from $expected"
[ -s "$work/err" ] && fail "wrote to stderr"
echo "input arrived as expected; closing ended the program"
