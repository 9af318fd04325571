#!/usr/bin/env bash
# The README's command: the example Hello installed and run in one go,
# ending by itself with status 0 and staying installed. Then a suite with
# "APP-Run-Once: Y" run by -installrun: gone once the restarted VM removed
# it. Compares the transcript with hello.expected.
#   hello.sh EXAMPLES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
source "$here/lib.sh"
transcript=$(
  fresh_home
  run -installrun "file://$examples/Hello.jad" -force | sed "s|$examples|@EXAMPLES@|g"
  run -list | sed "s|$examples|@EXAMPLES@|g"
  fresh_home
  run -installrun "file://$suites/Once.jad" -force
  registry
  run -list
)
check_transcript "$here/hello.expected" "$transcript"
