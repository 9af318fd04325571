#!/usr/bin/env bash
# A text message for a push port, its vylo process killed with SIGKILL at
# seeded moments between the message's arrival and the MIDlet's receive,
# each seed in a fresh home. Inbox (tests/suites/Inbox) is installed
# unsigned under a policy that lets it start by push and read messages
# without asking. By the seed, the killed process is the manager (the
# message starts Inbox) or Inbox started by hand, and the message is there
# before the start or arrives at a seeded moment of the run. Then "end"
# is sent and Inbox started by hand, which reads until that text. Rules:
# the message is received once in all: a message the store still holds
# after the kill was not received by the killed run and is received by the
# next; one the store no longer holds was acknowledged by the killed run's
# receive (printed on the console just before) and is not received again;
# the store is empty at the end. The moments are drawn from the length of one whole
# delivery measured first. Prints a line per seed; status 1 when any seed
# breaks a rule.
#   push_kill.sh FIRST_SEED COUNT SUITES SMS_TOOL VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
first=$1 count=$2 suites=$(cd "$3" && pwd) sms_tool=$4 vylo=$5
shift 5
emulator=("$@")
source "$here/lib.sh"

now_ms() { date +%s%3N; }

sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

inbox_home() {
  fresh_home
  VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$vylo" -install "file://$suites/Inbox.jad" -force \
    >/dev/null 2>&1 || { echo "the install fails"; exit 1; }
  "$here/policy_file.py" "$base/policy.utf" "A(A):tckma" '\tAppAutoInvocation' '\tMessaging'
}

# inject TEXT: the message's file in the store, printed.
inject() {
  python3 "$sms_tool" --home "$home" inject --from +15550123 --port 5480 --text "$1"
}

# start FLOW OUT: a vylo process in the background, its pid in $pid:
# "manager" a plain start, "hand" Inbox started by hand.
start() {
  local args=()
  [ "$1" = hand ] && args=(-run s0_)
  VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$vylo" -Dcom.vylo.wma.printAcknowledged=true "${args[@]}" \
    >"$2" 2>&1 &
  pid=$!
}

# ms from the start of FLOW until Inbox has shown the message waiting
# before it; the run is killed then. Exits when it never shows it.
whole() {
  local started line
  inbox_home
  inject "m" >/dev/null
  started=$(now_ms)
  start "$1" "$home.out"
  for ((i = 0; i < 6000; i++)); do
    grep -q '^\[JAVA\]Inbox: m$' "$home.out" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.05
  done
  line=$(($(now_ms) - started))
  kill -KILL $pid 2>/dev/null
  { wait $pid; } 2>/dev/null
  if ! grep -q '^\[JAVA\]Inbox: m$' "$home.out"; then
    echo "an uninterrupted $1 start never shows the message:"
    cat "$home.out"
    exit 1
  fi
  echo $line
}

manager_length=$(whole manager) || { echo "$manager_length"; exit 1; }
hand_length=$(whole hand) || { echo "$hand_length"; exit 1; }
echo "one whole delivery: $manager_length ms through the manager, $hand_length ms by hand"

failed=0
for ((seed = first; seed < first + count; seed++)); do
  inbox_home
  hash=$((seed * 2654435761 % 4294967296))  # neighbouring seeds land far apart
  flow=$([ $((seed % 2)) = 0 ] && echo manager || echo hand)
  length=$([ $flow = manager ] && echo "$manager_length" || echo "$hand_length")
  text="m$seed"
  if [ $((seed / 2 % 2)) = 0 ]; then
    arrival=before
    file=$(inject "$text")
    start $flow "$home.killed"
    delay=$((hash % (length + 1)))
  else
    start $flow "$home.killed"
    arrival=$((hash % (length + 1)))
    sleep_ms $arrival
    file=$(inject "$text")
    arrival="after $arrival ms"
    delay=$((hash / 7 % (length + 1)))
  fi
  sleep_ms $delay
  kill -KILL $pid 2>/dev/null
  { wait $pid; } 2>/dev/null
  killed=$?
  received_killed=$(grep -c "^\[JAVA\]Inbox: $text\$" "$home.killed")
  acknowledged=$(grep -c '^\[JAVA\]sms: acknowledged ' "$home.killed")
  kept=$([ -f "$file" ] && echo 1 || echo 0)
  inject "end $seed" >/dev/null
  next=$(run -run s0_)
  received_next=$(grep -c "^\[JAVA\]Inbox: $text\$" <<<"$next")
  left=$(ls "$home/sms/in" | grep -c '\.sms$')
  problems=()
  if [ $kept = 1 ]; then
    [ "$received_killed" = 0 ] || problems+=("the killed run received it, yet the store still holds it")
    [ "$received_next" = 1 ] || problems+=("the next start received it $received_next times, not once")
  else
    [ "$acknowledged" = 1 ] || problems+=("gone from the store after the kill, though no receive returned it")
    [ "$received_next" = 0 ] || problems+=("gone from the store after the kill, yet the next start received it")
  fi
  grep -q "^\[JAVA\]Inbox: end $seed\$" <<<"$next" || problems+=("the next start did not read to the end:" "$next")
  [ "$left" = 0 ] || problems+=("$left message(s) left in the store")
  what="$flow, the message $arrival"
  if [ "$killed" = 137 ]; then
    what="$what, killed after $delay ms"
  else
    what="$what, ended by itself (status $killed) before $delay ms"
  fi
  if [ $kept = 1 ]; then
    what="$what: kept, received by the next start"
  elif [ "$received_killed" = 1 ]; then
    what="$what: received by the killed run"
  else
    what="$what: received as the kill came, before Inbox showed it"
  fi
  seed_report "$seed" "$what" "${problems[@]}" || failed=1
done
exit $failed
