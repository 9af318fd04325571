#!/usr/bin/env bash
# RotatedMidlet's Canvas turned to landscape and back on a headless 240x320
# screen: each shot of FIXTURES/rotated.script equals FIXTURES/rotated_NAME.png
# pixel for pixel (the whole picture, the title and both soft keys), and the
# shot after turning back equals the first.
# ROTATION_SHOTS_KEEP=DIR: the run's shots and output are copied to DIR.
# Usage: rotation_shots.sh FIXTURES RUNNER EMULATOR...
# Exits 77 (skipped) without ImageMagick.
set -u
source "$(dirname "$0")/screen_test_lib.sh"
fixtures=$1 runner=$2
shift 2
case_name=rotated
screen_test_begin
keep_dir=${ROTATION_SHOTS_KEEP:-}
require_tools identify compare
mkdir "$work/home"
run=(env VYLO_HOME="$work/home" "$@" "$runner" -Dcom.vylo.ams.Main.program=RotatedMidlet)
run_script "$fixtures/rotated.script" 180
check_shots "$fixtures/rotated.script"
[ ! -s "$work/err" ] || fail "stderr is not empty"
echo "the Canvas turned to landscape and back equals its golden images"
