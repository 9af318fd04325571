#!/usr/bin/env bash
# Prints the crypto natives' rates: MD5 and SHA-1 in MB/s, RSA 1024 and 2048
# public and private operations per second (under qemu on
# a build machine, natively on an ARM device). Optional argument: seconds per figure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
bench="$here/build/arm/bench/vylo-crypto-bench"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then "$bench" "$@"; else qemu-arm -cpu arm926 "$bench" "$@"; fi
