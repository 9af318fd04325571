#!/usr/bin/env bash
# Sets up the machine if needed, then configures and builds Vylo in build/arm.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh"
build="$here/build/arm"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/arm-linux-gnueabi.cmake" >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)" ${VYLO_BUILD_QUIET:+--quiet}
