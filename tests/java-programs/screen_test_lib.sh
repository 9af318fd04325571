# Shared by the shell tests that run a test program in the form window and
# look at the screen: the work directory and its clean-up, failure reports,
# tool checks, a headless run of an input script, and an X server of the
# test's own with the window grabbed and compared.
#
# A test sources this file, calls screen_test_begin and sets `run` (the
# command that starts the program, as an array); where it sets keep_dir, the
# run's shots, output and trace are copied there at exit as CASE_NAME (to
# look at, and to take as goldens once checked by eye).

screen_test_begin() {
  work=$(mktemp -d)
  xvfb= program=
  trap screen_test_cleanup EXIT
}

screen_test_cleanup() {
  stop_program
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  keep_results
  rm -rf "$work"
}

keep_results() {
  [ -n "${keep_dir:-}" ] || return 0
  mkdir -p "$keep_dir"
  for f in "$work"/*.png "$work/out" "$work/err" "$work/trace"; do
    [ -f "$f" ] && cp "$f" "$keep_dir/${case_name}_$(basename "$f")"
  done
  return 0
}

stop_program() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  program=
}

fail() {
  echo "FAIL: $*"
  for part in out err; do echo "--- $part:"; cat "$work/$part" 2>/dev/null; done
  echo "--- trace (the end):"
  tail -40 "$work/trace" 2>/dev/null
  exit 1
}

require_tools() {  # tool...
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup.sh installs it)"; exit 77; }
  done
}

# The program's lines without their prefix.
lines() { sed -n 's/^\[JAVA\]//p' "$work/out" 2>/dev/null; }

# Writes the fixture's input script to $work/script with each line
# "repeat N LINE" written out as LINE N times.
expand_script() {  # fixture script
  awk '$1 == "repeat" { n = $2; $1 = $2 = ""; sub(/^ +/, ""); for (i = 0; i < n; i++) print; next } { print }' \
    "$1" >"$work/script" || fail "no script $(basename "$1")"
}

# Plays the input script on a headless 240x320 screen (or $screen) until its
# last shot (last_shot) is written, then stops the program. The shots land
# in $work.
run_script() {  # script seconds [java options...]
  local script=$1 seconds=$2
  shift 2
  last_shot=$(sed -n 's/^shot //p' "$script" | tail -1)
  (cd "$work" && exec env -u DISPLAY VYLO_SCREEN="${screen:-240x320}" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=120000 \
    VYLO_INPUT_SCRIPT="$script" "${run[@]}" "$@" >"$work/out" 2>"$work/err") &
  program=$!
  for _ in $(seq $((seconds * 10))); do  # a loaded machine runs the program slowly (idle waits allow it two minutes)
    [ -s "$work/$last_shot" ] && { ! command -v identify >/dev/null || identify "$work/$last_shot" >/dev/null 2>&1; } &&
      break
    kill -0 "$program" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  [ -s "$work/$last_shot" ] || fail "the script did not reach its last shot"
  sleep 0.3  # lines printed after the last shot
  stop_program
}

# Each "shot NAME.png" of the played script equals FIXTURES/CASE_NAME.png
# pixel for pixel; a shot NAME_again.png equals the run's NAME.png.
check_shots() {  # script
  local shot want differing
  for shot in $(sed -n 's/^shot //p' "$1"); do
    case $shot in
      *_again.png) want=$work/${shot%_again.png}.png ;;
      *) want=$fixtures/${case_name}_$shot ;;
    esac
    differing=$(compare -metric AE "$want" "$work/$shot" null: 2>&1)
    [ "$differing" = 0 ] || fail "$shot differs from $(basename "$want") in ${differing:-every} pixels"
  done
}

# An Xvfb of the test's own; only clients with its cookie get in (libXau
# reads it from $XAUTHORITY): an entry for any address and display,
# MIT-MAGIC-COOKIE-1, 16 random bytes.
start_xvfb() {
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
}

# Starts the program on the X server, waits for a line of its output and
# sets `window` to its window.
run_on_x() {  # pattern (grep) of the line the program prints once it shows
  rm -f "$work/out" "$work/err"  # an old line must not be read as new
  env -u VYLO_HEADLESS -u VYLO_INPUT_SCRIPT -u VYLO_SCALE -u VYLO_SCREEN "${run[@]}" >"$work/out" 2>"$work/err" &
  program=$!
  for _ in $(seq 600); do grep -q "$1" "$work/out" 2>/dev/null && break; sleep 0.1; done
  grep -q "$1" "$work/out" || fail "no line $1"
  window=$(xdotool search --name '^Vylo$' 2>/dev/null | head -1)
  [ -n "$window" ] || fail "no window"
}

# The window, grabbed until it equals the golden image enlarged twice.
grab_equals() {  # golden image
  convert "$1" -sample 200% "$work/want.ppm" || fail "convert"
  local differing=
  for _ in $(seq 200); do  # up to 20 s: a loaded machine paints late
    xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null &&
      differing=$(compare -metric AE "$work/shot.xwd" "$work/want.ppm" null: 2>&1) && [ "$differing" = 0 ] && break
    sleep 0.1
  done
  [ "$differing" = 0 ] || fail "the window differs from $(basename "$1") enlarged twice in ${differing:-every} pixels"
}
