#!/usr/bin/env bash
# PermissionPrompts' steps "first" and "again", one VM run each in one home,
# so the second run finds what the first stored. Each run plays
# FIXTURES/STEP.script on a headless 240x320 screen and must end by itself;
# each "shot NAME.png" equals FIXTURES/STEP_NAME.png pixel for pixel, and
# the lines of both runs together equal FIXTURES/runs.lines.
# PERMISSION_PROMPTS_KEEP=DIR: the shots and output are copied to DIR.
# Usage: permission_prompts.sh FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
fixtures=$1 runner=$2
shift 2
emulator=("$@")
require_tools identify compare
screen_test_begin
keep_dir=${PERMISSION_PROMPTS_KEEP:-}
mkdir -p "$work/home"
: >"$work/all"

for case_name in first again; do
  expand_script "$fixtures/$case_name.script"
  (cd "$work" && exec env -u DISPLAY VYLO_HOME="$work/home" VYLO_SCREEN=240x320 VYLO_HEADLESS=1 \
    VYLO_IDLE_TIMEOUT_MS=120000 VYLO_INPUT_SCRIPT="$work/script" "${emulator[@]}" "$runner" \
    -Dcom.vylo.ams.Main.program=PermissionPrompts -DFile.basedir=/appdb/ \
    "-DPermissionPrompts.step=$case_name" >"$work/out" 2>"$work/err") &
  program=$!
  for _ in $(seq 3000); do  # five minutes for a loaded machine
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program" 2>/dev/null && fail "the $case_name run did not end"
  wait "$program" || { program=; fail "the $case_name run's exit status $?"; }
  program=
  grep -q "input script" "$work/err" && fail "the script stopped: $(grep "input script" "$work/err")"
  check_shots "$work/script"
  keep_results
  lines >>"$work/all"
done
diff -u "$fixtures/runs.lines" "$work/all" || fail "the lines differ from runs.lines"
echo "both runs' shots equal their golden images and their lines runs.lines"
