#!/usr/bin/env bash
# An unsigned suite opens "file:///root1/new.txt" for reading and writing
# in a headless run, root1 being a card of the home; the question is
# answered no by FIXTURES/filer.script. The open fails with
# SecurityException, the card holds no new file, and the lines equal
# FIXTURES/runs.lines.
# Usage: file_prompt.sh FIXTURES SUITES VYLO EMULATOR...
set -u
source "$(dirname "$0")/../java-programs/screen_test_lib.sh"
fixtures=$1 suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
screen_test_begin
home=$work/home
mkdir -p "$home/files/root1"
printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=root1\n' >"$home/registry"

vylo_run() {
  (cd "$work" && exec env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=120000 \
    timeout 300 "${emulator[@]}" "$vylo" "$@" >>"$work/out" 2>>"$work/err")
}

vylo_run -install "file://$suites/Filer.jad" -force || fail "the install's exit status $?"
VYLO_INPUT_SCRIPT="$fixtures/filer.script" vylo_run -run s0_ || fail "the run's exit status $?"
grep -q "input script" "$work/err" && fail "the script stopped: $(grep "input script" "$work/err")"
[ -s "$work/prompt.png" ] || fail "no question was shown"
[ -e "$home/files/root1/new.txt" ] && fail "the refused open made root1/new.txt"
diff -u "$fixtures/runs.lines" <(lines) || fail "the lines differ from runs.lines"
echo "the question was answered no, the open refused, nothing made"
