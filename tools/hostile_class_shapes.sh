#!/usr/bin/env bash
# Prints how long the loader takes on class files shaped against its costs
# (tests/unit/hostile_class_shapes.h): 65,000 fields, 65,000 methods, 2,000
# superclasses, a 112 KB stack map, a 900 KB class, 1,000 exception handlers
# and long texts used many times; and how long the translator takes on
# methods shaped against its analyses (tests/unit/hostile_method_shapes.h):
# 6,000 branches, 4,000 switch cases, 20,000 stack words. Each at a small
# size and at sixteen times it. Under qemu on a build machine, natively on ARM.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
tests="$here/build/arm/tests/vylo-unit-tests"
run=(qemu-arm -cpu arm926 "$tests")
case "$(uname -m)" in armv*) run=("$tests") ;; esac
"${run[@]}" --gtest_filter='HostileClassShapes.*:HostileMethodShapes.*' | grep -E '^\[growth\]|FAILED|PASSED'
