#!/usr/bin/env bash
# An unsigned suite installed from a "file:///" URL opens sockets in a
# headless run, under net/servers.py (its ports in VYLO_EXTRA_ARGS): its
# open of the echo server shows the NetAccess question, which the input
# script FIXTURES/dialer.script answers yes; port 8080 is refused without a
# question; the unchecked open it was compiled against cannot be linked,
# and the trap port it named is never reached (servers.py checks). The
# question's shot equals FIXTURES/prompt.png but for the port's digits;
# the lines of both runs equal FIXTURES/runs.lines.
# Usage: servers.py socket_prompt.sh FIXTURES SUITES VYLO EMULATOR...
# Exits 77 (skipped) without ImageMagick.
set -u
source "$(dirname "$0")/../java-programs/screen_test_lib.sh"
fixtures=$1 suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
require_tools convert compare
screen_test_begin
home=$work/home
mkdir -p "$home"

vylo_run() {
  (cd "$work" && exec env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=120000 \
    timeout 300 "${emulator[@]}" "$vylo" "$@" >>"$work/out" 2>>"$work/err")
}

vylo_run -install "file://$suites/Dialer.jad" -force || fail "the install's exit status $?"
# shellcheck disable=SC2086  # the servers' -D options, one word each
VYLO_INPUT_SCRIPT="$fixtures/dialer.script" vylo_run -run s0_ $VYLO_EXTRA_ARGS || fail "the run's exit status $?"
grep -q "input script" "$work/err" && fail "the script stopped: $(grep "input script" "$work/err")"
[ -s "$work/prompt.png" ] || fail "no question was shown"

# The port's five digits after "socket://127.0.0.1:" are painted over on both.
mask=(-fill black -draw "rectangle 130,71 170,87")
convert "$work/prompt.png" "${mask[@]}" "$work/masked.png"
convert "$fixtures/prompt.png" "${mask[@]}" "$work/want.png"
differing=$(compare -metric AE "$work/want.png" "$work/masked.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the question differs from prompt.png in ${differing:-every} pixels"
diff -u "$fixtures/runs.lines" <(lines) || fail "the lines differ from runs.lines"
echo "the question equals prompt.png, the lines runs.lines"
