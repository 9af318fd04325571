#!/usr/bin/env bash
# Commands that fail: each prints one line saying why and ends the process
# with a status other than 0. Compares the transcript with
# failures.expected.
#   failures.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
fresh_home
transcript=$(
  run -install "file://$suites/Missing.jad"
  run -install "file://$here/fixtures/NoVersion.jad"
  run -install "file://$suites/Confirm.jad"
  run -install http://localhost:9/Two.jad
  run -run s3_ -midletNum 1
  run -run 5
  run -run -5
  run -run
  run -install "file://$suites/Two.jad" -force
  run -remove 7
  run -rename 2 Other
  run -rename 1.3 Other
  run -rename 1.2 "$(printf 'Two\nlines')"
  registry
)
check_transcript "$here/failures.expected" "$transcript"
