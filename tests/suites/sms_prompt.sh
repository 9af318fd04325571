#!/usr/bin/env bash
# An unsigned suite installed from a "file:///" URL sends a text message in
# a headless run, twice in one home: its open and its send are asked about
# (Messaging). FIXTURES/yes.script answers yes to both and the message
# lands in the store's "out/"; FIXTURES/no.script answers the send no, which
# gives SecurityException and sends nothing more. Each shot equals its
# golden FIXTURES/RUN_NAME.png; the lines of both runs equal
# FIXTURES/runs.lines, the store's records FIXTURES/store.lines.
# SMS_PROMPT_KEEP=DIR: the shots and output are copied to DIR.
# Usage: sms_prompt.sh FIXTURES SUITES SMS_TOOL VYLO EMULATOR...
# Exits 77 (skipped) without ImageMagick.
set -u
source "$(dirname "$0")/../java-programs/screen_test_lib.sh"
fixtures=$1 suites=$(cd "$2" && pwd) sms_tool=$3 vylo=$4
shift 4
emulator=("$@")
require_tools convert compare
screen_test_begin
keep_dir=${SMS_PROMPT_KEEP:-}
home=$work/home
mkdir -p "$home"
: >"$work/all"

vylo_run() {
  (cd "$work" && exec env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=120000 \
    timeout 300 "${emulator[@]}" "$vylo" "$@" >"$work/out" 2>"$work/err")
}

vylo_run -install "file://$suites/Texter.jad" -force || fail "the install's exit status $?"
for case_name in yes no; do
  expand_script "$fixtures/$case_name.script"
  VYLO_INPUT_SCRIPT="$work/script" vylo_run -run s0_ || fail "the $case_name run's exit status $?"
  grep -q "input script" "$work/err" && fail "the script stopped: $(grep "input script" "$work/err")"
  check_shots "$work/script"
  keep_results
  lines >>"$work/all"
done
diff -u "$fixtures/runs.lines" "$work/all" || fail "the lines differ from runs.lines"
python3 "$sms_tool" --home "$home" list --decode | cut -d' ' -f2- >"$work/store"
diff -u "$fixtures/store.lines" "$work/store" || fail "the store differs from store.lines"
echo "both runs' shots equal their golden images, their lines runs.lines and the store store.lines"
