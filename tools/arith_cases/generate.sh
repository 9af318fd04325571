#!/usr/bin/env bash
# Prints the arithmetic case table (tests/fixtures/arith_cases.txt) from the
# host JVM. Regenerate with: tools/arith_cases/generate.sh > tests/fixtures/arith_cases.txt
# Exits 77 (skipped) when no JDK is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v javac >/dev/null && command -v java >/dev/null || exit 77
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
javac -d "$classes" "$here/ArithCases.java"
java -cp "$classes" ArithCases
