#!/usr/bin/env bash
# Damaged suites (damage_suite.py, made from Two, and from Refuser naming
# its classes that cannot be MIDlets) are refused at -install with
# "** Error installing suite (reason): " and words that say what is wrong,
# status 8, and leave nothing installed; an archive-only install of a
# damaged manifest too. A suite whose MIDlet cannot be made (Refuser) runs
# into its alert, and once that is dismissed the run prints why and ends
# with status 2. Compares the transcript with damaged_installs.expected.
#   damaged_installs.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
damaged="$homes/damaged"
mkdir -p "$damaged"
"$here/damage_suite.py" "$suites/Two.jad" "$suites/Two.jar" "$suites/Refuser.jad" "$suites/Refuser.jar" "$damaged"

transcript=$(
  fresh_home
  for name in size declared many encrypted badclass badmanifest evil noclass badutf8 utf16 binary permission \
      res_size res_compressed res_declared res_encrypted notmidlet abstract hidden; do
    run -install "file://$damaged/$name.jad" -force | sed "s|$damaged|@DAMAGED@|g"
  done
  run -install "file://$damaged/badmanifest.jar" -force | sed "s|$damaged|@DAMAGED@|g"
  registry
  run -install "file://$suites/Refuser.jad" -force
  VYLO_INPUT_SCRIPT="$here/dismiss.script" run -run s0_
)
check_transcript "$here/damaged_installs.expected" "$transcript"
