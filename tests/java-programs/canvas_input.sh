#!/usr/bin/env bash
# CanvasInput's Canvas in the form window, given keys, the pen and commands.
#   headless CASE: FIXTURES/CASE.script is played and the program's lines
#     equal FIXTURES/CASE.expected. Cases: keys, pen, commands (six commands;
#     its last shot, in full screen, is the Canvas's colour alone: no bars).
#   xvfb: on an Xvfb of its own, the keys of the keys case typed by xdotool
#     print the lines of FIXTURES/keys.expected; the held key is pressed
#     once, as the server's auto-repeat comes at a pace of its own, so that
#     case's "repeated" lines are left out.
# Usage: canvas_input.sh headless CASE|xvfb FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick for commands, and for xvfb without
# Xvfb or xdotool.
set -u
mode=$1
case_name=keys
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 runner=$3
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
fail() {
  echo "FAIL: $*"
  for part in out err trace; do echo "--- $part:"; cat "$work/$part" 2>/dev/null; done
  exit 1
}

tools=()
[ "$case_name" = commands ] && tools+=(identify)
[ "$mode" = xvfb ] && tools+=(Xvfb xdotool)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup.sh installs it)"; exit 77; }
done
mkdir "$work/home"
options=(-Dcom.vylo.ams.Main.manager=CanvasInput -DCanvasInput.hold=true)
[ "$case_name" = commands ] && options+=(-DCanvasInput.commands=six)
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner" "${options[@]}")

# The program's lines without their prefix.
lines() { sed -n 's/^\[JAVA\]//p' "$work/out" 2>/dev/null; }

if [ "$mode" = headless ]; then
  script=$fixtures/$case_name.script
  last=$(sed -n 's/^shot //p' "$script" | tail -1)
  (cd "$work" && exec env -u DISPLAY VYLO_SCREEN=240x320 VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 \
    VYLO_INPUT_SCRIPT="$script" "${run[@]}" >"$work/out" 2>"$work/err") &
  program=$!
  for _ in $(seq 900); do  # up to 90 s: a loaded machine runs the program slowly
    [ -s "$work/$last" ] && break
    kill -0 "$program" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  [ -s "$work/$last" ] || fail "the script did not reach its last shot"
  kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  program=
  lines | diff -u "$fixtures/$case_name.expected" - || fail "the lines differ from $case_name.expected"
  if [ "$case_name" = commands ]; then
    colours=$(identify -format '%k' "$work/$last") || fail "identify $last"
    [ "$colours" = 1 ] || fail "the full screen shows $colours colours, not the Canvas's alone"
  fi
  echo "the $case_name input gave the lines of $case_name.expected"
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
for _ in $(seq 600); do grep -q '^\[JAVA\]painted' "$work/out" 2>/dev/null && break; sleep 0.1; done
grep -q '^\[JAVA\]painted' "$work/out" || fail "no paint"
window=$(xdotool search --name '^Vylo$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" || fail "xdotool windowfocus"
# The keys script's keys as a keyboard types them: KP_Begin is the pad's
# centre, KP_Multiply the star key, Shift+3 '#' and Shift+8 '*'; F1 and F2
# the soft keys.
type() { xdotool "$@" || fail "xdotool $*"; }
type key 5 0 Up Return BackSpace
type keydown KP_Begin key Return keyup KP_Begin
type key KP_Multiply numbersign shift+3 shift+8 a
type key Down F1 F2
grep -v '^repeated ' "$fixtures/keys.expected" >"$work/want"
want=$(wc -l <"$work/want")
for _ in $(seq 200); do [ "$(lines | wc -l)" -ge "$want" ] && break; sleep 0.1; done
sleep 0.5  # nothing more may come
lines | diff -u "$work/want" - || fail "the typed keys gave other lines than keys.expected"
echo "the keys typed by xdotool gave the lines of keys.expected"
