#!/usr/bin/env bash
# Runs tools/float_sweep/FloatSweep.java on the host JVM with the given
# arguments. Regenerate the test's table with:
#   tools/float_sweep/sweep.sh digests > tests/fixtures/float_sweep.txt
# Exits 77 (skipped) when no JDK is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v javac >/dev/null && command -v java >/dev/null || exit 77
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
javac -d "$classes" "$here/FloatSweep.java"
java -cp "$classes" FloatSweep "$@"
