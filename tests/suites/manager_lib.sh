# The manager's cases, sourced after lib.sh.

# The input script of the runs that play one.
script=$homes/script
# play LINES...: the input script of the next run, one argument a line.
play() { printf '%s\n' idle "$@" >"$script"; }
# typed TEXT: a "char" line per character.
typed() { local i; for ((i = 0; i < ${#1}; i++)); do echo "char ${1:i:1}"; done; }
# erased N: N presses of the Back key, which deletes the character before the cursor.
erased() { local i; for ((i = 0; i < $1; i++)); do echo "key back"; done; }

# watched ARGS...: run with the manager's screens and its platform
# requests on the console, the requests other than 1 (answers to the
# platform), 3 (preinstall outcome) and 14 (launch) left out; the two
# properties are left out of the command shown.
watched() {
  run -Dcom.vylo.ams.printPlatformRequests=true -Dcom.vylo.ams.printScreens=true "$@" |
    sed -e 's/ -Dcom\.vylo\.ams\.print[A-Za-z]*=true//g' |
    awk '!/^\[JAVA\]platform request / || $3 == 1 || $3 == 3 || $3 == 14'
}

# folder NAME: "$home/files/NAME", the device folder "\NAME\", made; the
# next puts go there.
folder() {
  pre="$home/files/$1"
  mkdir -p "$pre"
}

# put FILE...: files of the packed suites into the folder.
put() {
  local file
  for file; do cp "$suites/$file" "$pre/"; done
}

# jad_with_url FILE URL: the suite Two's descriptor as FILE in the folder,
# its "MIDlet-Jar-URL" replaced.
jad_with_url() {
  sed "s|^MIDlet-Jar-URL:.*|MIDlet-Jar-URL: $2|" "$suites/Two.jad" >"$pre/$1"
}

# The folder's descriptors in the preinstaller's order: the listing (in
# the file system's own order, as the runtime reads it) last first.
batch_order() {
  ls -f "$pre" | grep -i '\.jad$' | tac
}

# failing_after FIRST URL: a descriptor with URL added under a name the
# batch takes after FIRST (the listing order is the file system's).
failing_after() {
  local name
  for name in App Net Web Far Zed Arc Box Cog Dot Elm; do
    jad_with_url "$name.jad" "$2"
    [ "$(batch_order | head -n 1)" = "$1" ] && return
    rm "$pre/$name.jad"
  done
  echo "no name found that the batch takes after $1"
}

# Whether the registry lists the suites in the batch's order.
install_order() {
  local installed expected
  installed=$(registry | sed -n 's/^  suite=\([^,]*\),.*/\1/p')
  expected=$(batch_order | sed 's/\.jad$//')
  if [ "$installed" = "$expected" ]; then
    echo "installed in the batch's order"
  else
    echo "installed: $installed; the batch's order: $expected"
  fi
}

# The registry's suites, one a line in name order, storage names left out:
# which suite came first depends on the file system's listing order.
registry_suites() {
  registry | grep '^  suite=' | sed 's/root=s[0-9]*_, //' | sort
}

marker() {
  if [ -f "$base/preinstall.done" ]; then echo "marker: written"; else echo "marker: none"; fi
}
