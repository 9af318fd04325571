#!/usr/bin/env bash
# Record stores live as long as their suite: a MIDlet that adds one record
# to "scores" each run keeps its records across an update of the suite
# (installed again from the same place), and the suite's removal takes its
# store files with it, so a new install starts empty. Compares the
# transcript with stores.expected.
#   stores.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
fresh_home

# The store files in the home (a suite's begin with its storage name, then
# "_d"), as paths under the home.
store_files() {
  echo "store files:"
  (cd "$home" && find . -type f -name '*_d*.db*' | sort | sed 's/^/  /')
}

transcript=$(
  run -install "file://$suites/Keeper.jad" -force
  store_files
  run -run s0_ -midletNum 1
  run -run s0_ -midletNum 1
  run -install "file://$suites/Keeper.jad" -force
  run -run s0_ -midletNum 1
  store_files
  run -remove 1
  store_files
  run -install "file://$suites/Keeper.jad" -force
  run -storageNames
  run -run s1_ -midletNum 1
  store_files
)
check_transcript "$here/stores.expected" "$transcript"
