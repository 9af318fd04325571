#!/usr/bin/env bash
# The suite of big classes (Bulky) as a user meets it: installed from its
# descriptor, which saves its code image; run twice from that image, each
# run printing a line a class; removed. Compares the transcript with
# bulky.expected.
#   bulky.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
transcript=$(
  fresh_home
  run -install "file://$suites/Bulky.jad" -force
  [ -s "$base/s0_.obj" ] && echo "code image saved"
  run -run s0_
  run -run s0_
  run -remove s0_
  run -list
)
check_transcript "$here/bulky.expected" "$transcript"
