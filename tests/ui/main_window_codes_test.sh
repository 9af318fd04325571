#!/usr/bin/env bash
# The codes the main window posts for scripted and real input.
#   keys, input: headless, playing main_window_MODE.script; the codes equal
#     main_window_MODE.expected.
#   xvfb: on an Xvfb of its own, the same keys as main_window_keys.script
#     typed by xdotool (Shift+3 as "shift+3", the action key as the keypad's
#     centre) give the codes of main_window_keys.expected.
# Usage: main_window_codes_test.sh keys|input|xvfb PROGRAM X11_WM_STUB TESTS_UI_DIR EMULATOR...
# Exits 77 (skipped) for xvfb without Xvfb or xdotool.
set -u
mode=$1 program=$2 stub=$3 dir=$4
shift 4
emulator=("$@")
work=$(mktemp -d)
xvfb= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$work/out" 2>/dev/null; echo "--- stderr:"; cat "$work/err" 2>/dev/null; exit 1; }

if [ "$mode" != xvfb ]; then
  (cd "$work" && env -u DISPLAY -u VYLO_SCREEN VYLO_HEADLESS=1 VYLO_INPUT_SCRIPT="$dir/main_window_$mode.script" \
    "${emulator[@]}" "$program" >"$work/out" 2>"$work/err") || fail "exit status $?"
  diff -u "$dir/main_window_$mode.expected" "$work/out" || fail "the codes differ from main_window_$mode.expected"
  [ -s "$work/err" ] && fail "wrote to stderr"
  echo "codes as in main_window_$mode.expected"
  exit 0
fi

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup.sh installs it)"; exit 77; }
done
{
  printf '\377\377\0\0\0\0\0\22MIT-MAGIC-COOKIE-1\0\20'
  head -c 16 /dev/urandom
} >"$work/auth"
export XAUTHORITY=$work/auth
Xvfb -displayfd 3 -auth "$work/auth" -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -1 "$work/display")

env -u VYLO_HEADLESS -u VYLO_INPUT_SCRIPT -u VYLO_SCALE -u VYLO_SCREEN "${emulator[@]}" "$program" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 600); do grep -q '^window ' "$work/out" 2>/dev/null && break; sleep 0.05; done
window=$(sed -n 's/^window //p' "$work/out")
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" key --delay 30 Up Down Left Right Return F1 F2 F3 F4 BackSpace \
  0 1 2 3 4 5 6 7 8 9 asterisk numbersign shift+3 shift+8 shift+5 || fail "xdotool"
# The action key with the device's Enter inside its press, then a real Enter.
for step in "keydown KP_Begin" "key Return" "keyup KP_Begin" "key Return"; do
  xdotool $step || fail "xdotool $step"
done
want=$(grep -vc exit "$dir/main_window_keys.expected")
for _ in $(seq 600); do [ "$(grep -vc "^window " "$work/out")" -ge "$want" ] && break; sleep 0.05; done
"${emulator[@]}" "$stub" close "$window" || fail "stub close"
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "still running after the close message"
wait "$pid" || fail "exit status $?"
pid=
grep -v '^window ' "$work/out" | diff -u "$dir/main_window_keys.expected" - || fail "the codes differ from main_window_keys.expected"
echo "the keys typed by xdotool gave the codes of main_window_keys.expected"
