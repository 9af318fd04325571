#!/usr/bin/env bash
# A two-MIDlet suite's course through the command line, in one home:
# installed, listed, its second MIDlet run (paused and resumed by the
# host's run level, then ending itself), renamed, the suite removed; the
# registry decoded after each change. Compares the transcript with
# course.expected.
#   course.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
fresh_home
transcript=$(
  run -install "file://$suites/Two.jad" -force
  registry
  run -list
  run -storageNames
  VYLO_INPUT_SCRIPT="$here/course.script" run -run s0_ -midletNum 2
  registry
  run -rename 1.2 Other
  registry
  run -list
  run -remove 1
  registry
  run -list
)
check_transcript "$here/course.expected" "$transcript"
