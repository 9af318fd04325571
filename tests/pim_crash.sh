#!/bin/sh
# Kills the runtime (SIGKILL) at random moments while it commits contacts
# (PimCrash's writer: 500 commits, each acknowledged with its UID), then
# starts it again: the item enumeration must yield every acknowledged UID
# with its fields. The kill comes after a random number of
# acknowledged commits. usage: pim_crash.sh ROUNDS RUNNER [EMULATOR...]
set -u
. "$(dirname "$0")/kill_after_ack.sh"
rounds=$1
runner=$2
shift 2
emulator="$*"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/pim-crash.XXXXXX")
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
  $emulator "$runner" -Dcom.vylo.ams.Main.program=PimCrash -DPimCrash.mode=write > "$work/acks" 2>/dev/null &
  writer=$!
  if kill_after_acks "$writer" "$work/acks" "$$$round" 200; then
    $emulator "$runner" -Dcom.vylo.ams.Main.program=PimCrash -DPimCrash.mode=list > "$work/items" 2>&1
    acked=$(grep -c '^\[JAVA\]ack ' "$work/acks")
    missing=$(sed -n 's/^\[JAVA\]ack /[JAVA]item /p' "$work/acks" | grep -c -v -x -F -f "$work/items")
    echo "round $round: killed once $killed_after commits were acknowledged, $acked in all, $missing not read back"
    if [ "$missing" -ne 0 ] || grep -q unexpected "$work/items"; then
      failures=$((failures + 1))
    fi
  else
    echo "round $round: the writer ended without acknowledging a commit"
    failures=$((failures + 1))
  fi
  rm -rf "$home"
  round=$((round + 1))
done
echo "$failures of $rounds rounds failed"
[ "$failures" -eq 0 ]
