#!/usr/bin/env bash
# Builds the class loader (parser, preparation, verifier, translator) for the
# host as i386 with AddressSanitizer and UndefinedBehaviorSanitizer, then
# runs fuzz_main.cpp over seeded damage of the class files of the ARM build
# (build/arm/classlib and build/arm/test-classes: run tools/build.sh first):
# every damaged copy is loaded over the real class library, as far as it
# goes, and the report says how many copies each step refused.
# Arguments: rounds per class file (default 300) and seed (default 1).
# Needs g++-12-multilib, installed with --no-install-recommends (never
# g++-multilib or gcc-multilib, which remove the ARM cross compiler).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out="$here/build/host-sanitized"
rounds=${1:-300}
seed=${2:-1}
for dir in "$here/build/arm/classlib" "$here/build/arm/test-classes"; do
  [ -d "$dir" ] || { echo "no $dir: run tools/build.sh first" >&2; exit 2; }
done
mkdir -p "$out/obj" "$out/include"
# 32-bit system headers find <asm/...> through this link (gcc-multilib's job,
# which cannot be installed beside the ARM cross compiler).
ln -sfn /usr/include/x86_64-linux-gnu/asm "$out/include/asm"
flags=(-m32 -std=c++17 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -fno-strict-aliasing -ffunction-sections
       -I"$here" -I"$here/build/arm/generated" -isystem "$out/include")
sources=("$here"/classes/*.cpp "$here"/compiler/{classfile,verify,translate,arm,codestore,pipeline}/*.cpp
         "$here/compiler/romgen/rom_library.cpp" "$here/compiler/romgen/class_order.cpp"
         "$here/compiler/romgen/rom_code_addresses.cpp"
         "$here/tools/sanitized_fuzz/fuzz_main.cpp")
objectOf() { echo "$out/obj/$(basename "$(dirname "$1")")_$(basename "$1" .cpp).o"; }
objects=()
stale=()
for src in "${sources[@]}"; do
  obj=$(objectOf "$src")
  objects+=("$obj")
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find "$here/classes" "$here/compiler" "$here/vm" -name '*.h' -newer "$obj" -print -quit)" ]; then
    stale+=("$src")
  fi
done
export out
export flags_text="${flags[*]}"
printf '%s\n' "${stale[@]}" | xargs -r -P 3 -I{} sh -c \
  'src="$1"; g++ $flags_text -c "$src" -o "$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"' _ {}
g++ "${flags[@]}" -Wl,--gc-sections "${objects[@]}" -o "$out/fuzz_main"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$out/fuzz_main" "$here/build/arm/classlib" "$here/build/arm/test-classes" "$rounds" "$seed"
