#!/usr/bin/env bash
# Runs classlib/java/lang/Math.java on the host JVM against StrictMath:
#   check.sh [cases]   MathCheck over that many cases a group (default 20000)
#   check.sh expected  the output tests/java-programs/MathTable.expected holds
# Math is copied as VyloMath with its natives replaced by Double and Float's
# bit conversions. Exits 77 (skipped) when no JDK is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command -v javac >/dev/null && command -v java >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -e '/^package /d' -e 's/\bMath\b/VyloMath/g' \
    -e 's/private static native long bits(double x);/private static long bits(double x) { return Double.doubleToRawLongBits(x); }/' \
    -e 's/private static native double fromBits(long bits);/private static double fromBits(long bits) { return Double.longBitsToDouble(bits); }/' \
    -e 's/private static native int floatBits(float x);/private static int floatBits(float x) { return Float.floatToRawIntBits(x); }/' \
    -e 's/private static native float floatFromBits(int bits);/private static float floatFromBits(int bits) { return Float.intBitsToFloat(bits); }/' \
    "$root/classlib/java/lang/Math.java" > "$work/VyloMath.java"
if grep -q native "$work/VyloMath.java"; then
  echo "check.sh: a native of Math has no host replacement" >&2
  exit 1
fi
if [ "${1:-}" = expected ]; then
  sed -e 's/\bMath\./VyloMath./g' \
      -e 's/private static native long bits(double x);/private static long bits(double x) { return Double.doubleToRawLongBits(x); }/' \
      "$root/tests/java-programs/MathTable.java" > "$work/MathTable.java"
  printf 'public class Run { public static void main(String[] a) { new MathTable().run(); } }\n' > "$work/Run.java"
  javac -nowarn -d "$work" "$work/VyloMath.java" "$work/MathTable.java" "$work/Run.java"
  # The runtime's console marks each line of the program's output.
  java -cp "$work" Run | sed 's/^/[JAVA]/'
  exit
fi
javac -nowarn -d "$work" "$work/VyloMath.java" "$here/MathCheck.java"
java -cp "$work" MathCheck "$@"
