#!/usr/bin/env bash
# The first plain start of a fresh home: the host writes the demo into the
# preinstall folder, the batch installs it and the manager lists its
# MIDlets; SELECT runs one (the VM restarts with the run command), its
# Exit brings the list back with the same selection, Exit on the list ends
# the process. A second plain start lists at once. Then a home whose first
# start is the README's -installrun: Hello runs, and the next plain start
# preinstalls the demo and lists both suites. Compares the transcript with
# demo.expected.
#   demo.sh EXAMPLES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
source "$here/lib.sh"
# A fresh home whose registry turns on the manager's screen and platform
# request traces: the plain starts must stay without arguments.
traced_home() {
  fresh_home
  printf '%s\n' '[HKEY_LOCAL_MACHINE\SOFTWARE\Quorvale\VYlo Trel\Properties\]' \
    com.vylo.ams.printPlatformRequests=true com.vylo.ams.printScreens=true >"$home/registry"
}
# run, the platform requests other than 3 (preinstall outcome) and 14
# (launch) left out.
plain() {
  run "$@" | awk '!/^\[JAVA\]platform request / || $3 == 3 || $3 == 14'
}
preinstall_folder() {
  echo "preinstall folder: $(cd "$home/files/Windows/VPreinstall" && ls | tr '\n' ' ')mode $(stat -c %a "$home/files/Windows/VPreinstall")"
}
transcript=$(
  traced_home
  VYLO_INPUT_SCRIPT="$here/demo_course.script" plain
  preinstall_folder
  registry
  echo "# a second plain start: no second batch"
  VYLO_INPUT_SCRIPT="$here/demo_exit.script" plain
  traced_home
  echo "# a first start with a command runs it"
  plain -installrun "file://$examples/Hello.jad" -force | sed "s|$examples|@EXAMPLES@|g"
  VYLO_INPUT_SCRIPT="$here/demo_exit.script" plain
  registry
)
check_transcript "$here/demo.expected" "$transcript"
