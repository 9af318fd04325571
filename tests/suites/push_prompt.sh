#!/usr/bin/env bash
# An unsigned suite's push launch asks first: Pusher and PushPeer installed
# untrusted, a text message for Pusher's port 5432 waits, and PushPeer runs.
# The watcher finds the message and asks whether Echo may start, naming
# the MIDlet its start ends; the shot
# equals FIXTURES/yes_prompt.png; FIXTURES/yes.script answers yes, the VM
# starts Echo, whose read of the message asks about messaging, naming the
# port's whole URL (the shot
# FIXTURES/yes_read.png), answered yes; it prints the message. The lines,
# the question's text among them, equal FIXTURES/runs.lines.
# PUSH_PROMPT_KEEP=DIR: the shots and output are copied to DIR.
# Usage: push_prompt.sh FIXTURES SUITES SMS_TOOL VYLO EMULATOR...
# Exits 77 (skipped) without ImageMagick.
set -u
source "$(dirname "$0")/../java-programs/screen_test_lib.sh"
fixtures=$1 suites=$(cd "$2" && pwd) sms_tool=$3 vylo=$4
shift 4
emulator=("$@")
require_tools convert compare
screen_test_begin
keep_dir=${PUSH_PROMPT_KEEP:-}
home=$work/home
mkdir -p "$home"

vylo_run() {
  (cd "$work" && exec env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=120000 \
    timeout 300 "${emulator[@]}" "$vylo" "$@" >>"$work/out" 2>>"$work/err")
}

vylo_run -install "file://$suites/PushPeer.jad" -force || fail "the install's exit status $?"
vylo_run -install "file://$suites/Pusher.jad" -force || fail "the install's exit status $?"
python3 "$sms_tool" --home "$home" inject --from +15550123 --port 5432 --text "hello push" >/dev/null
case_name=yes
expand_script "$fixtures/yes.script"
VYLO_INPUT_SCRIPT="$work/script" vylo_run -Dcom.vylo.ams.printScreens=true -run s0_ || fail "the run's exit status $?"
grep -q "input script" "$work/err" && fail "the script stopped: $(grep "input script" "$work/err")"
check_shots "$work/script"
diff -u "$fixtures/runs.lines" <(lines) || fail "the lines differ from runs.lines"
echo "the question equals yes_prompt.png, the lines runs.lines"
