# Sourced by the kill tests (rms_crash.sh, pim_crash.sh). A round tests
# something only when the writer has acknowledged a write before the kill,
# so the kill comes after a random number of acknowledgements ("ack" lines)
# from 1 to MAX, whatever the machine's speed; a delay from the writer's
# start, which a loaded machine may stretch past the kill, would not do.
# usage: kill_after_acks PID ACKS_FILE SEED MAX
# Sets killed_after to the number drawn; returns 1 when the writer ended
# without acknowledging anything.
kill_after_acks() {
  _pid=$1 _acks=$2 _max=$4
  killed_after=$(awk -v seed="$3" -v max="$_max" 'BEGIN { srand(seed); printf "%d", 1 + rand() * max }')
  until [ "$(grep -c '^\[JAVA\]ack ' "$_acks" 2>/dev/null)" -ge "$killed_after" ]; do
    kill -0 "$_pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -KILL "$_pid" 2>/dev/null
  wait "$_pid" 2>/dev/null
  grep -q '^\[JAVA\]ack ' "$_acks"
}
