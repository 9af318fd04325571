#!/usr/bin/env bash
# Prints the 2/pi table declaration of classlib/java/lang/Math.java from the
# host JVM; with the path of Math.java, checks that it holds that table.
# Exits 77 (skipped) when no JDK is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v javac >/dev/null && command -v java >/dev/null || exit 77
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
javac -d "$classes" "$here/TwoOverPiTable.java"
java -cp "$classes" TwoOverPiTable "$@"
