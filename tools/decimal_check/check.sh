#!/usr/bin/env bash
# Runs the class library's DecimalConversion on the host JVM against a
# BigDecimal oracle and the host's parsers (tools/decimal_check/DecimalCheck.java):
#   tools/decimal_check/check.sh check [COUNT [SEED]]   prints the figures, fails on a mismatch
#   tools/decimal_check/check.sh expected > tests/java-programs/DecimalTexts.expected
# Exits 77 (skipped) when no JDK is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command -v javac >/dev/null && command -v java >/dev/null || exit 77
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
javac -nowarn -d "$classes" "$here/DecimalCheck.java" "$here/ShortestDecimal.java" \
  "$root/classlib/com/vylo/lang/DecimalConversion.java" "$root/tests/java-programs/DecimalTexts.java"
java -cp "$classes" DecimalCheck "$@"
