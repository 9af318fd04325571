#!/usr/bin/env bash
# MidletScreens: the task manager's screens as a user meets them.
#   CASE (endkey-once endkey-twice endkey-stuck alerts suspend): the
#     input script FIXTURES/CASE.script is played on a headless 240x320
#     screen and the program must then end its run by itself; each
#     "shot NAME.png" equals FIXTURES/CASE_NAME.png pixel for pixel (a shot
#     NAME_again.png equals NAME.png) and the program's lines equal
#     FIXTURES/CASE.lines. A case whose run ended before the script's last
#     shot cannot write that shot.
#   requests: the URL requests reach the main window: the browser it starts
#     is given "HTTP://h/a.jad", the call to "tel:123" finds no telephony
#     (said on stderr), and the lines equal EXPECTED.
# MIDLET_SCREENS_KEEP=DIR: the run's shots and output are copied to DIR (to
# look at, and to take as goldens once checked by eye).
# Usage: midlet_screens.sh CASE FIXTURES EXPECTED RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
case_name=$1 fixtures=$2 expected=$3 runner=$4
shift 4
emulator=("$@")
screen_test_begin
keep_dir=${MIDLET_SCREENS_KEEP:-}
mkdir -p "$work/home"
run=(env VYLO_HOME="$work/home" "${emulator[@]}" "$runner" -Dcom.vylo.ams.Main.program=MidletScreens
     "-DMidletScreens.case=$case_name")

# Runs the program to its end (at most the given seconds) in the work
# directory, where the shots land.
run_to_end() {  # seconds [environment...]
  local seconds=$1
  shift
  (cd "$work" && exec env -u DISPLAY VYLO_SCREEN=240x320 VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 "$@" \
    "${run[@]}" >"$work/out" 2>"$work/err") &
  program=$!
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    fail "the run did not end within $seconds s"
  fi
  wait "$program"
  local status=$?
  program=
  [ "$status" = 0 ] || fail "exit status $status"
}

if [ "$case_name" = requests ]; then
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/browsed"\n' "$work" >"$work/browser"
  chmod +x "$work/browser"
  run_to_end 180 VYLO_BROWSER="$work/browser"
  lines | sed 's/^/[JAVA]/' | diff -u "$expected" - || fail "the lines differ from $(basename "$expected")"
  for _ in $(seq 100); do [ -s "$work/browsed" ] && break; sleep 0.1; done  # the browser runs on its own
  [ "$(cat "$work/browsed" 2>/dev/null)" = "HTTP://h/a.jad" ] || fail "the browser was not given HTTP://h/a.jad"
  grep -qxF "vylo: no telephony on this platform" "$work/err" || fail "tel:123 did not reach the main window"
  echo "the requests reached the main window: the browser got HTTP://h/a.jad, the call found no telephony"
  exit 0
fi

require_tools identify compare
expand_script "$fixtures/$case_name.script"
run_to_end 180 VYLO_INPUT_SCRIPT="$work/script"
grep -q "input script" "$work/err" && fail "the script stopped: $(grep "input script" "$work/err")"
for shot in $(sed -n 's/^shot //p' "$work/script"); do
  [ -s "$work/$shot" ] || fail "no shot $shot: the run ended before it"
done
check_shots "$work/script"
lines | diff -u "$fixtures/$case_name.lines" - || fail "the lines differ from $case_name.lines"
echo "the $case_name shots equal their golden images and the lines theirs"
