#!/usr/bin/env bash
# The manager's list over folders, in a fresh home whose first plain start
# preinstalls the demo: Iconic (one MIDlet, a PNG icon in its archive),
# Three (three MIDlets whose icons are a truncated PNG, a text and a PNG
# declaring 30000 x 30000 pixels), Wide (an icon over 64 KB) and Two
# installed; the registry then arranged as a user could have: Three in
# folder Games, Wide in Games/Puzzles, an empty folder Tools, Two hidden.
# One plain start opens Games and Puzzles, goes up (Puzzles selected),
# launches Three's Gamma and comes back to Games with Gamma selected, then
# the End key goes up and leaves. A second start shows names holding
# control characters (written into selector.utf by hand) as blanks. Each
# list build says how much of the soft-key table it sent: all of it first,
# then only entry 0, which the form window refuses as already held.
# Compares the transcript (screens, launches, icon loads sorted after
# each run) with manager_folders.expected.
#   manager_folders.sh EXAMPLES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
source "$here/lib.sh"
# A fresh home whose registry turns on the manager's traces: plain starts
# stay without arguments.
traced_home() {
  fresh_home
  printf '%s\n' '[HKEY_LOCAL_MACHINE\SOFTWARE\Quorvale\VYlo Trel\Properties\]' \
    com.vylo.ams.printPlatformRequests=true com.vylo.ams.printScreens=true com.vylo.ams.printIcons=true \
    com.vylo.ams.printSoftkeys=true >"$home/registry"
}
# run, the platform requests other than 3 (preinstall outcome) and 14
# (launch) left out; the icon loads, whose lines may come before or after
# the list's, sorted at the end.
plain() {
  local out
  out=$(run "$@" | awk '!/^\[JAVA\]platform request / || $3 == 3 || $3 == 14')
  printf '%s\n' "$out" | grep -v '^\[JAVA\]icon of'
  printf '%s\n' "$out" | grep '^\[JAVA\]icon of' | sort
}
installed() {
  run -install "file://$suites/$1.jad" -force | grep -v '^\[JAVA\]platform request '
}
transcript=$(
  traced_home
  VYLO_INPUT_SCRIPT="$here/leave.script" plain
  for suite in Iconic Three Wide Two; do installed $suite; done
  "$here/selector_arrange.py" "$base/selector.utf" folder:Games=Three folder:Games/Puzzles=Wide folder:Tools= \
    hidden:Two
  registry
  echo "# Games, Puzzles, up, Gamma launched and back, up, out"
  VYLO_INPUT_SCRIPT="$here/manager_folders.script" plain
  echo "# names with control characters, written by hand"
  "$here/selector_arrange.py" "$base/selector.utf" 'name:Iconic=\x07\uffffIc\x07\x10onic' 'name:Demo=De\tm\x01o'
  registry | grep -e 'root=s0_' -e 'root=s1_'
  VYLO_INPUT_SCRIPT="$here/leave.script" plain
)
check_transcript "$here/manager_folders.expected" "$transcript"
