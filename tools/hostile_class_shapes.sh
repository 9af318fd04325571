#!/usr/bin/env bash
# Prints how long the loader takes on class files shaped against its costs
# (tests/unit/hostile_class_shapes.h), at full size: 65,000 fields, 65,000
# methods, 2,000 superclasses, a 112 KB stack map, a 900 KB class and 1,000
# exception handlers. Under qemu on a build machine, natively on ARM.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
tests="$here/build/arm/tests/vylo-unit-tests"
run=(qemu-arm -cpu arm926 "$tests")
case "$(uname -m)" in armv*) run=("$tests") ;; esac
VYLO_HOSTILE_FULL=1 "${run[@]}" --gtest_filter='HostileClassShapes.*' | grep -E '^\[shape\]|FAILED|PASSED'
