#!/usr/bin/env bash
# bench/kernels.sh in its quick mode over the build tree $1: the C kernels,
# Vylo and the host JVM agree on every checksum (a baseline build, here the
# same one, gets its own table), and a kernel whose Java result is made wrong
# on purpose fails the run, which names that row.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/bench/kernels.sh"
quick() { VYLO_BENCH_QUICK=1 VYLO_BENCH_BUILD="$1" "$script" 2>&1; }

out=$(VYLO_BENCH_BASELINE="$1" quick "$1")
status=$?
if [ "$status" != 0 ] || ! grep -qx 'all checksums agree' <<<"$out" \
   || ! grep -qx 'baseline build, same rounds:' <<<"$out"; then
  printf 'the quick run ended with status %s:\n%s\n' "$status" "$out"
  exit 1
fi
out=$(VYLO_BENCH_WRONG=hashtable quick "$1")
status=$?
if [ "$status" != 1 ] || ! grep -qx 'checksums differ: hashtable' <<<"$out" \
   || ! grep -q '^hashtable .* DIFFER$' <<<"$out" || [ "$(grep -c ' DIFFER$' <<<"$out")" != 1 ]; then
  printf 'with the hashtable kernel made wrong the run ended with status %s:\n%s\n' "$status" "$out"
  exit 1
fi
