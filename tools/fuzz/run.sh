#!/usr/bin/env bash
# Differential fuzzing of the Java path: generates COUNT classes from SEED
# (tools/fuzz/Generate.java), compiles them with ecj, builds them into a
# runtime image in batches and compares every method's checksum on Vylo
# with the host JVM's. Prints "N passed, M failed" (methods); the sources
# and both outputs of every class that differs are kept in the scratch
# directory's failures/.
#
#   tools/fuzz/run.sh [SEED] [COUNT]
#
# Environment: FUZZ_SCRATCH (default /tmp/vylo-fuzz-SEED), FUZZ_BATCH
# classes per image (100), FUZZ_METHODS per class (6), FUZZ_JOBS parallel
# runs (4), FUZZ_WITHOUT constructs to leave out (see Generate.java).
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seed=${1:-1}
count=${2:-100}
batch=${FUZZ_BATCH:-100}
methods=${FUZZ_METHODS:-6}
jobs=${FUZZ_JOBS:-4}
scratch=${FUZZ_SCRATCH:-/tmp/vylo-fuzz-$seed}
build="$here/build/arm"
classes="$build/fuzz/classes"
runner="$build/tests/fuzz/vylo-fuzz"
ecj_flags=(-source 1.3 -target cldc1.1 -inlineJSR -encoding UTF-8 -nowarn -bootclasspath "$build/classlib")
without=()
[ -n "${FUZZ_WITHOUT:-}" ] && without=(--without "$FUZZ_WITHOUT")

if ! command -v javac >/dev/null || ! command -v java >/dev/null; then
  echo "run.sh: needs a JDK (java and javac) for the generator and the reference runs" >&2
  exit 77
fi
if [ ! -f "$build/build.ninja" ]; then
  echo "run.sh: build Vylo first (tools/build.sh)" >&2
  exit 2
fi
rm -rf "$scratch"
mkdir -p "$scratch/failures"
log="$scratch/log.txt"
passed=0
failed=0

# Compiles the sources listed in $1 into the campaign's class directory.
compile() {
  rm -rf "$classes"
  mkdir -p "$classes"
  ecj "${ecj_flags[@]}" -d "$classes" "@$1" >>"$log" 2>&1
}

# Builds the runtime over the class directory.
build_image() {
  touch "$build/fuzz/classes.stamp"
  cmake --build "$build" --target vylo-fuzz -- -j2 >>"$log" 2>&1
}

# Runs the image builder on class $1 alone (with the shared Fz classes);
# on failure keeps its messages.
translate_alone() {
  local dir
  dir=$(mktemp -d)
  mkdir "$dir/c"
  cp "$classes"/Fz*.class "$classes/$1".class "$classes/$1"\$*.class "$dir/c/" 2>/dev/null
  if ! qemu-arm -cpu arm926 "$build/compiler/romgen/vylo-romgen" "$dir/r.S" "$dir/n.S" "$dir/l.h" \
      "$build/classlib" "$dir/c" >"$dir/out" 2>&1; then
    grep -v "not in the image" "$dir/out" | head -20 >"$scratch/failures/$1.build"
    echo "$1"
  fi
  rm -rf "$dir"
}
export -f translate_alone
export classes build scratch

keep_failure() {  # class name, reason
  cp "$src/$1.java" "$scratch/failures/" 2>/dev/null
  echo "$1: $2" >>"$scratch/failures/summary.txt"
}

for ((first = 0; first < count; first += batch)); do
  n=$((count - first < batch ? count - first : batch))
  src="$scratch/src-$first"
  java "$here/tools/fuzz/Generate.java" "$seed" "$n" "$src" --first "$first" --methods "$methods" "${without[@]}" || exit 2
  compile "$src/sources.txt" || { echo "run.sh: ecj refused the generated sources (see $log)" >&2; exit 2; }
  if ! build_image; then
    # A class the image builder refuses spoils the image: find it by
    # translating each class alone, and go on without it.
    echo "batch $first: image failed; translating the classes one by one" >&2
    refused=$(cd "$classes" && ls F*_*.class | grep -v '\$' | sed 's/\.class$//' \
      | xargs -P "$jobs" -I{} bash -c 'translate_alone {}')
    for name in $refused; do
      echo "FAIL $name: the image builder refuses it (see failures/$name.build)"
      keep_failure "$name" "image build failed"
      rm -f "$classes/$name".class "$classes/$name"\$*.class
      failed=$((failed + methods))
    done
    build_image || { echo "run.sh: the image fails even without the refused classes (see $log)" >&2; exit 2; }
  fi
  result=$(java "$here/tools/fuzz/Compare.java" "$runner" "$classes" "$scratch/failures" "$jobs" qemu-arm -cpu arm926)
  echo "$result" | grep '^FAIL' | while read -r _ name rest; do
    name=${name%:}
    keep_failure "$name" "$rest"
  done
  echo "$result" | grep '^FAIL'
  line=$(echo "$result" | tail -1)
  passed=$((passed + $(echo "$line" | awk '{print $1}')))
  failed=$((failed + $(echo "$line" | awk '{print $3}')))
  echo "batch $first: $line" >&2
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] || echo "failures kept in $scratch/failures"
[ "$failed" -eq 0 ]
