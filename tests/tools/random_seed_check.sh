#!/usr/bin/env bash
# Two runs of RandomSeeds with the generator's clock held still must draw
# different first bytes (the operating system's bytes are in the seed), and
# a run whose random source fails must get CryptoFailure 3, never bytes; the
# generator's initial state is a setting, refused when malformed.
# Usage: random_seed_check.sh vylo-test [emulator...]
set -euo pipefail
runner=$1
shift
emulator=("$@")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Further arguments go to the run.
run() {
  VYLO_HOME="$home" "${emulator[@]}" "$runner" -Dcom.vylo.ams.Main.program=RandomSeeds -DRandomSeeds.show=1 \
    -Dcom.vylo.crypto.PseudoRandom.stillClock=1165000000000 "$@"
}
first=$(run)
first=${first%%$'\n'*}
second=$(run)
second=${second%%$'\n'*}
if ! [[ $first =~ ^\[JAVA\][0-9A-F]{64}$ ]]; then
  echo "no random bytes: $first"
  exit 1
fi
if [ "$first" = "$second" ]; then
  echo "two runs with the clock held still drew the same bytes: $first"
  exit 1
fi
failed=$(VYLO_RANDOM_SOURCE=none run)
expected='[JAVA]first construction: CryptoFailure 3 "Invalid initialization"
[JAVA]second construction: CryptoFailure 3
[JAVA]RSA cipher: CryptoFailure 3'
if [ "$failed" != "$expected" ]; then
  echo "with a failing random source the run printed:"
  echo "$failed"
  exit 1
fi
# The built-in initial state is a setting; a malformed one is refused.
third=$(run -Dcom.vylo.crypto.PseudoRandom.initialState=00112233445566778899aabbccddeeff)
third=${third%%$'\n'*}
if ! [[ $third =~ ^\[JAVA\][0-9A-F]{64}$ ]] || [ "$third" = "$first" ]; then
  echo "with an initial state set: $third"
  exit 1
fi
malformed=$(run -Dcom.vylo.crypto.PseudoRandom.initialState=0011223344556677889)
if [ "${malformed%%$'\n'*}" != '[JAVA]first construction: CryptoFailure 2 "Illegal value"' ]; then
  echo "with a malformed initial state the run printed:"
  echo "$malformed"
  exit 1
fi
echo "different first bytes; a failing source and a malformed state refused"
