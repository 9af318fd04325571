#!/usr/bin/env bash
# CanvasShot's Canvas on the screen.
#   headless: the input script's shot equals the golden image pixel for pixel.
#   xvfb: on an Xvfb of its own, the window (grabbed with xwd) equals the
#     golden image enlarged twice.
# Usage: canvas_shot.sh headless|xvfb SCRIPT GOLDEN RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
mode=$1 script=$2 golden=$3 runner=$4
shift 4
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
run=(env VYLO_HOME="$work/home" "${emulator[@]}" "$runner" -Dcom.vylo.ams.Main.manager=CanvasShot -DCanvasShot.hold=true)

if [ "$mode" = headless ]; then
  (cd "$work" && exec env -u DISPLAY -u VYLO_SCREEN VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 VYLO_INPUT_SCRIPT="$script" \
    "${run[@]}" >"$work/out" 2>"$work/err") &
  program=$!
  differing=
  for _ in $(seq 600); do  # up to 60 s: a loaded machine runs the program slowly
    if [ -s "$work/canvas_shot.png" ] && identify "$work/canvas_shot.png" >/dev/null 2>&1; then
      differing=$(compare -metric AE "$golden" "$work/canvas_shot.png" null: 2>&1)
      break
    fi
    kill -0 "$program" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  [ "$differing" = 0 ] || fail "the shot differs from $golden in ${differing:-every} pixels"
  grep -qxF "[JAVA]painted" "$work/out" || fail "no paint"
  echo "the shot equals the golden image"
  exit 0
fi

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

env -u VYLO_HEADLESS -u VYLO_INPUT_SCRIPT -u VYLO_SCALE -u VYLO_SCREEN "${run[@]}" >"$work/out" 2>"$work/err" &
program=$!
for _ in $(seq 600); do grep -qxF "[JAVA]painted" "$work/out" 2>/dev/null && break; sleep 0.1; done
grep -qxF "[JAVA]painted" "$work/out" || fail "no paint"
window=$(xdotool search --name '^Vylo$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"
convert "$golden" -sample 200% "$work/want.ppm" || fail "convert"
differing=
for _ in $(seq 200); do  # up to 20 s: a loaded machine paints late
  xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
    differing=$(compare -metric AE "$work/shot.xwd" "$work/want.ppm" null: 2>&1) && [ "$differing" = 0 ] && break
  sleep 0.1
done
[ "$differing" = 0 ] || fail "the window differs from the golden image enlarged twice in ${differing:-every} pixels"
echo "the window equals the golden image enlarged twice"
