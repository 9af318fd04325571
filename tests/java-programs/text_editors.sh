#!/usr/bin/env bash
# TextEditors' TextBoxes and TextFields on the edit control.
#   headless CASE: FIXTURES/CASE.script is played on the case's screens (a
#     line "repeat N LINE" stands for LINE N times); each "shot NAME.png"
#     equals FIXTURES/CASE_NAME.png pixel for pixel; the program's lines
#     equal FIXTURES/CASE.lines; nothing on stderr says a post was dropped.
#     Cases: kinds filter lines field long typed.
#   xvfb: on an Xvfb of its own, the typed case's TextField gets "Hello"
#     from xdotool type and Down moves the focus on (so that no caret
#     blinks in the grab): the window grabbed with xwd equals typed_left.png
#     enlarged twice, and F1 prints the command line of typed.lines.
# TEXT_EDITORS_KEEP=DIR: the run's shots, lines and trace are copied to DIR
# (to look at, and to take as goldens once checked by eye).
# Usage: text_editors.sh headless CASE|xvfb FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick, and for xvfb without Xvfb, xwd or xdotool.
set -u
mode=$1
case_name=typed
if [ "$mode" = headless ]; then case_name=$2; shift; fi
fixtures=$2 runner=$3
shift 3
emulator=("$@")
work=$(mktemp -d)
xvfb= program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  keep
  rm -rf "$work"
}
keep() {
  [ -n "${TEXT_EDITORS_KEEP:-}" ] || return 0
  mkdir -p "$TEXT_EDITORS_KEEP"
  for f in "$work"/*.png "$work/out" "$work/err" "$work/trace"; do
    [ -f "$f" ] && cp "$f" "$TEXT_EDITORS_KEEP/${case_name}_$(basename "$f")"
  done
  return 0
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for part in out err; do echo "--- $part:"; cat "$work/$part" 2>/dev/null; done
  echo "--- trace (the end):"
  tail -40 "$work/trace" 2>/dev/null
  exit 1
}

tools=(identify compare convert)
[ "$mode" = xvfb ] && tools+=(Xvfb xwd xdotool)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup.sh installs it)"; exit 77; }
done
mkdir -p "$work/home"
run=(env VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "${emulator[@]}" "$runner"
     -Dcom.vylo.ams.Main.manager=TextEditors "-DTextEditors.case=$case_name" -DTextEditors.hold=true)

# The program's lines without their prefix.
lines() { sed -n 's/^\[JAVA\]//p' "$work/out" 2>/dev/null; }

same() {  # golden shot -> number of differing pixels
  compare -metric AE "$1" "$2" null: 2>&1
}

if [ "$mode" = headless ]; then
  script=$work/script
  awk '$1 == "repeat" { n = $2; $1 = $2 = ""; sub(/^ +/, ""); for (i = 0; i < n; i++) print; next } { print }' \
    "$fixtures/$case_name.script" >"$script" || fail "no script $case_name.script"
  last=$(sed -n 's/^shot //p' "$script" | tail -1)
  (cd "$work" && exec env -u DISPLAY VYLO_SCREEN=240x320 VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 \
    VYLO_INPUT_SCRIPT="$script" "${run[@]}" >"$work/out" 2>"$work/err") &
  program=$!
  for _ in $(seq 2400); do  # up to 240 s: a loaded machine runs the program slowly
    [ -s "$work/$last" ] && identify "$work/$last" >/dev/null 2>&1 && break
    kill -0 "$program" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  [ -s "$work/$last" ] || fail "the script did not reach its last shot"
  sleep 0.3  # lines printed after the last shot
  kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  program=
  for shot in $(sed -n 's/^shot //p' "$script"); do
    case $shot in
      *_again.png) want=$work/${shot%_again.png}.png ;;
      *) want=$fixtures/${case_name}_$shot ;;
    esac
    differing=$(same "$want" "$work/$shot")
    [ "$differing" = 0 ] || fail "$shot differs from $(basename "$want") in ${differing:-every} pixels"
  done
  lines | diff -u "$fixtures/$case_name.lines" - || fail "the lines differ from $case_name.lines"
  if grep -i "dropped" "$work/err"; then fail "a post was dropped"; fi
  echo "the $case_name shots equal their golden images"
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
for _ in $(seq 600); do grep -qxF "[JAVA]shown" "$work/out" 2>/dev/null && break; sleep 0.1; done
grep -qxF "[JAVA]shown" "$work/out" || fail "not shown"
window=$(xdotool search --name '^Vylo$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"
# The window, grabbed until it equals the golden image enlarged twice.
grab_equals() {  # golden
  convert "$fixtures/$1" -sample 200% "$work/want.ppm" || fail "convert"
  differing=
  for _ in $(seq 200); do  # up to 20 s: a loaded machine paints late
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
      differing=$(compare -metric AE "$work/shot.xwd" "$work/want.ppm" null: 2>&1) && [ "$differing" = 0 ] && break
    sleep 0.1
  done
  [ "$differing" = 0 ] || fail "the window differs from $1 enlarged twice in ${differing:-every} pixels"
}
xdotool type --window "$window" Hello 2>/dev/null || fail "xdotool type"
xdotool key --window "$window" Down 2>/dev/null || fail "xdotool key Down"
grab_equals typed_left.png
echo "the window equals typed_left.png enlarged twice"
xdotool key --window "$window" F1 2>/dev/null || fail "xdotool key F1"
want=$(grep -m1 '^command ' "$fixtures/typed.lines")
for _ in $(seq 200); do lines | grep -qxF "$want" && break; sleep 0.1; done
lines | grep -qxF "$want" || fail "F1 did not print: $want"
echo "xdotool typed what the script types: $want"
