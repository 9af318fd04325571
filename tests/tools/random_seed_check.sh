#!/usr/bin/env bash
# Two runs of RandomSeeds with the generator's clock held still must draw
# different first bytes (the operating system's bytes are in the seed), and
# a run whose random source fails must get CryptoFailure 3, never bytes.
# Usage: random_seed_check.sh vylo-test [emulator...]
set -euo pipefail
runner=$1
shift
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run() {
  VYLO_HOME="$home" "$@" "$runner" -Dcom.vylo.ams.Main.manager=RandomSeeds -DRandomSeeds.show=1 \
    -Dcom.vylo.crypto.PseudoRandom.stillClock=1165000000000
}
first=$(run "$@")
first=${first%%$'\n'*}
second=$(run "$@")
second=${second%%$'\n'*}
if ! [[ $first =~ ^\[JAVA\][0-9A-F]{64}$ ]]; then
  echo "no random bytes: $first"
  exit 1
fi
if [ "$first" = "$second" ]; then
  echo "two runs with the clock held still drew the same bytes: $first"
  exit 1
fi
failed=$(VYLO_RANDOM_SOURCE=none run "$@")
expected='[JAVA]first construction: CryptoFailure 3 "Invalid initialization"
[JAVA]second construction: CryptoFailure 3
[JAVA]RSA cipher: CryptoFailure 3'
if [ "$failed" != "$expected" ]; then
  echo "with a failing random source the run printed:"
  echo "$failed"
  exit 1
fi
echo "different first bytes; a failing source refused"
