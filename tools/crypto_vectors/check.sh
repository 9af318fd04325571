#!/usr/bin/env bash
# Regenerates a table of the crypto unit tests with its oracle on the host
# and compares it with the committed one:
#   check.sh digests FILE   the host JVM's MessageDigest (DigestTable.java)
#   check.sh modexp FILE    Python's pow (modexp_table.py)
#   check.sh programs FILE  the host JVM's MessageDigest, ARCFOUR and modPow
#                           (HostCrypto.java), as CryptoAgainstHost prints them
# Exits 77 (skipped) when the oracle is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$1" in
  digests)
    command -v java >/dev/null || exit 77
    java "$here/DigestTable.java" > "$work/table.txt" ;;
  modexp)
    command -v python3 >/dev/null || exit 77
    python3 "$here/modexp_table.py" > "$work/table.txt" ;;
  programs)
    command -v java >/dev/null || exit 77
    java "$here/HostCrypto.java" | sed 's/^/[JAVA]/' > "$work/table.txt" ;;
  *) echo "usage: check.sh digests|modexp|programs FILE" >&2; exit 2 ;;
esac
cmp "$work/table.txt" "$2"
