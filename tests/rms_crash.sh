#!/bin/sh
# Kills the runtime (SIGKILL) at random moments while it writes a record
# store (RmsCrash's writer: 1,000 adds, sets and deletes, a compaction every
# 25), then reopens the store: every acknowledged step must be there, byte
# for byte, and nothing else. The kill comes after a random number of
# acknowledged steps. usage: rms_crash.sh ROUNDS RUNNER [EMULATOR...]
set -u
. "$(dirname "$0")/kill_after_ack.sh"
rounds=$1
runner=$2
shift 2
emulator="$*"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/rms-crash.XXXXXX")
trap 'rm -rf "$work"' EXIT
round=1
while [ "$round" -le "$rounds" ]; do
  home="$work/home$round"
  mkdir -p "$home"
  export VYLO_HOME="$home"
  # Emptied here, not only by the writer's redirection: the count of its
  # acknowledgements must not start from the last round's.
  : > "$work/acks"
  # Started directly, so that the kill reaches the runtime itself.
  $emulator "$runner" -Dcom.vylo.ams.Main.program=RmsCrash -DFile.basedir=/rms/ -Drms.crash=write \
    > "$work/acks" 2>/dev/null &
  writer=$!
  result="the writer ended without acknowledging a step"
  if kill_after_acks "$writer" "$work/acks" "$$$round" 900; then
    acked=$(grep -c '^\[JAVA\]ack ' "$work/acks")
    cut=""
    if ls "$home"/files/rms/*.new >/dev/null 2>&1; then
      cut=" (in a compaction)"
    fi
    result=$($emulator "$runner" -Dcom.vylo.ams.Main.program=RmsCrash -DFile.basedir=/rms/ -Drms.acked="$acked" 2>&1)
    echo "round $round: killed once $killed_after steps were acknowledged$cut, $acked in all: $result"
  else
    echo "round $round: $result"
  fi
  case "$result" in
    "[JAVA]consistent") ;;
    *) failures=$((failures + 1)) ;;
  esac
  rm -rf "$home"
  round=$((round + 1))
done
echo "$failures of $rounds rounds failed"
[ "$failures" -eq 0 ]
