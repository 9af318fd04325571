# Shared by the suite scripts, sourced after setting:
#   vylo      the runtime binary (build/arm/vylo)
#   emulator  an array: the command that runs it (qemu-arm -cpu arm926)
#   suites    the folder of the packed test suites (*.jad, *.jar)
# Each case runs vylo processes in a fresh home (fresh_home) and prints a
# transcript: the command, its console lines, its exit status and, where
# asked, the registry decoded; check_transcript compares it with a file.
set -u
lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Every home lies in one folder, removed at the end, subshells' homes too.
homes=$(mktemp -d)
trap 'rm -rf "$homes"' EXIT

# A new empty home; the runs after it use it.
fresh_home() {
  home=$(mktemp -d "$homes/home.XXXXXX")
  base="$home/files/Mini SD/VYlo/JAR"
}

# Host paths in a transcript as names that do not change from machine to
# machine.
masked() {
  sed -e "s|$suites|@SUITES@|g" -e "s|$home|@HOME@|g" -e "s|$lib_dir|@SCRIPTS@|g"
}

# The "Size: NK" lines of a listing, checked against the files of the suite
# named on the "Storage name:" line above each: the size of all files whose
# names begin with it, in KB rounded up. A size that agrees prints as
# "Size: (files)".
checked_sizes() {
  local line storage="" bytes
  while IFS= read -r line; do
    case $line in
      *"  Storage name: "*) storage=${line##*Storage name: } ;;
      *"  Size: "*K)
        bytes=$(cat "$base/$storage"* 2>/dev/null | wc -c)
        if [ "${line##*Size: }" = "$(( (bytes + 1023) / 1024 ))K" ]; then
          line="${line%%Size: *}Size: (files)"
        fi ;;
    esac
    printf '%s\n' "$line"
  done
}

# run ARGS...: one vylo process in the home, headless. Prints "$ vylo ARGS"
# (an argument with control characters quoted as the shell would), its
# console lines and "(status N)"; a run still going after two minutes is
# stopped and shows status 124. VYLO_INPUT_SCRIPT, when set, is passed on.
run() {
  local arg shown=()
  for arg; do
    if [[ $arg == *[[:cntrl:]]* ]]; then shown+=("$(printf %q "$arg")"); else shown+=("$arg"); fi
  done
  echo "\$ vylo${shown[*]:+ ${shown[*]}}" | masked
  local out="$home.out"
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 timeout -k 30 120 "${emulator[@]}" "$vylo" "$@" >"$out" 2>&1
  status=$?
  masked <"$out" | checked_sizes
  echo "(status $status)"
}

# The registry file decoded, indented under "selector.utf:".
registry() {
  echo "selector.utf:"
  "$lib_dir/selector_decode.py" "$base/selector.utf" 2>&1 | sed 's/^/  /'
}

# Files of the home's suite folder that neither the registry nor an
# installed suite owns, one a line: a suite's files begin with its storage
# name ("root" in selector.utf).
unowned_files() {
  local roots
  roots=$("$lib_dir/selector_decode.py" "$base/selector.utf" 2>/dev/null |
    sed -n 's/^ *suite=.*, root=\([^,]*\).*/\1/p')
  (cd "$base" 2>/dev/null && find . -type f | sed 's|^\./||') | while IFS= read -r name; do
    case $name in
      selector.utf | notify.data | preinstall.done) continue ;;
    esac
    local owned=0 root
    for root in $roots; do
      case $name in "$root"*) owned=1 ;; esac
    done
    [ $owned = 1 ] || echo "$name"
  done
}

# seed_report SEED WHAT [PROBLEM...]: the line of a campaign's seed, "ok"
# or each problem below it; status 1 when there is a problem.
seed_report() {
  local seed=$1 what=$2
  shift 2
  if [ $# = 0 ]; then
    echo "seed $seed: $what: ok"
    return 0
  fi
  echo "seed $seed: $what:"
  printf '  %s\n' "$@"
  return 1
}

# together CASE...: the cases (each a command line, as the shell reads
# it) run all at once, each in a subshell with homes and an input script
# file (manager_lib.sh's) of its own: their waits overlap. Prints their
# transcripts in the order given.
together() {
  local i
  for ((i = 1; i <= $#; i++)); do
    (script=$homes/script.$i && eval "${!i}") >"$homes/case.$i" &
  done
  wait
  for ((i = 1; i <= $#; i++)); do cat "$homes/case.$i"; done
}

# check_transcript EXPECTED TEXT: 0 when they agree, else the difference.
check_transcript() {
  if [ "$2" != "$(cat "$1")" ]; then
    echo "transcript differs from $1:"
    diff <(printf '%s\n' "$2") "$1"
    return 1
  fi
}

# goldens_differ FIXTURES SHOTS KEEP NAME...: each SHOTS/NAME.png compared
# pixel for pixel with FIXTURES/NAME.png; a line for each that differs, its
# shot copied into the folder KEEP unless KEEP is empty. Returns 1 when one
# differs.
goldens_differ() {
  local fixtures=$1 shots=$2 keep=$3 shot differing result=0
  shift 3
  for shot; do
    differing=$(compare -metric AE "$fixtures/$shot.png" "$shots/$shot.png" null: 2>&1)
    if [ "$differing" != 0 ]; then
      echo "$shot.png differs from the golden in ${differing:-every} pixels"
      [ -n "$keep" ] && cp "$shots/$shot.png" "$keep/"
      result=1
    fi
  done
  return $result
}
