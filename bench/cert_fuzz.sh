#!/usr/bin/env bash
# Prints how damaged certificates end (tests/java-programs/CertificateFuzz.java,
# on the test image, over certificates the host's openssl makes for the run):
# verified, CertificateException, IOException or anything else, and the
# cases per second. Usage: cert_fuzz.sh [cases] [seed]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/tests/tools/make_cert_cases.py" "$work"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
VYLO_HOME="$work" "${run[@]}" "$runner" -Dcom.vylo.ams.Main.program=CertificateFuzz \
  -DCertificateFuzz.cases="${1:-20000}" -DCertificateFuzz.seed="${2:-52}" -DCertificateFuzz.report=on |
  sed -n 's/^\[JAVA\]//p'
