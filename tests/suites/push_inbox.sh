#!/usr/bin/env bash
# A push as a user meets it, with Inbox: an unsigned suite whose MIDlet
# opens its push port sms://:5480 in startApp and shows each text message
# until one starting "end". A policy makes its automatic start ask (yes
# this time or no this time) and lets it read messages without asking, so
# that the push question is the only one.
# - Started by hand with messages waiting: no push question, no error, one
#   start, and the running MIDlet receives them; the same with its
#   question about messages, answered yes by the input script.
# - The manager in front with messages waiting and no Inbox running: one
#   question (naming the MIDlet as the list shows it), answered yes by the
#   input script, one start, the messages received, the manager back.
# - The manager killed while that question waits: the messages stay in the
#   store, and a start by hand receives each once.
# After each case the store's inbox is listed; the transcript equals
# push_inbox.expected.
#   push_inbox.sh SUITES SMS_TOOL VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) sms_tool=$2 vylo=$3
shift 3
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"

# inbox_home [MESSAGING]: a home with Inbox installed under the policy;
# MESSAGING, when given, replaces the policy's Messaging line.
inbox_home() {
  fresh_home
  run -install "file://$suites/Inbox.jad" -force
  "$here/policy_file.py" "$base/policy.utf" "Oo(O):tckma" '\tAppAutoInvocation' "${1:-A(A)}:tckma" '\tMessaging'
}

inject() {
  python3 "$sms_tool" --home "$home" inject --from +15550123 --port 5480 --text "$1" >/dev/null
}

# The texts still waiting in the store's inbox.
waiting() {
  echo "sms/in:"
  python3 - "$home/sms/in" <<'PY'
import os, sys
names = sorted(n for n in os.listdir(sys.argv[1]) if n.endswith(".sms")) if os.path.isdir(sys.argv[1]) else []
for name in names:
    with open(os.path.join(sys.argv[1], name)) as f:
        fields = dict(line.rstrip("\n").split(" ", 1) for line in f if " " in line)
    print("  " + bytes.fromhex(fields.get("data", "")).decode("latin-1"))
if not names:
    print("  (empty)")
PY
}

# shown FILE PID CONDITION: true once the awk CONDITION (over `list`, the
# manager's list screens so far, and `question`, the push questions) holds
# at a line of FILE, false when PID ends first or after 300 s.
shown() {
  local i
  for ((i = 0; i < 3000; i++)); do
    awk "/^\[JAVA\]screen List /{ list++ } /^\[JAVA\]screen push question/{ question++ } $3 { ok = 1 }
      END { exit !ok }" "$1" && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# manager_until CONDITION: a plain start (the manager, its screens printed,
# the input script $script played) killed with SIGKILL once CONDITION
# (see shown) holds; prints the console but the list screens, which come
# in any order with the other lines, and how often the list was shown.
manager_until() {
  local out="$home.out" pid
  echo "\$ vylo (the manager, screens shown)"
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=120000 VYLO_INPUT_SCRIPT="$script" \
    "${emulator[@]}" "$vylo" -Dcom.vylo.ams.printScreens=true >"$out" 2>&1 &
  pid=$!
  if shown "$out" $pid "$1"; then
    status="killed there"
  else
    status="not as awaited"
  fi
  kill -KILL $pid 2>/dev/null
  { wait $pid; } 2>/dev/null
  masked <"$out" | grep -v '^\[JAVA\]screen List '
  echo "($status; the manager's list shown $(grep -c '^\[JAVA\]screen List ' "$out") times)"
}

case_by_hand() {
  echo "# started by hand with messages waiting"
  inbox_home
  inject "hello"
  inject "end 1"
  run -Dcom.vylo.ams.printScreens=true -run s0_ | sed 's/ -Dcom\.vylo\.ams\.printScreens=true//'
  waiting
}

case_by_hand_asked() {
  echo "# started by hand, its messaging question answered yes"
  inbox_home "Oo(O)"
  inject "asked"
  inject "end 4"
  play 'key soft1'
  VYLO_INPUT_SCRIPT=$script run -Dcom.vylo.ams.printScreens=true -run s0_ |
    sed 's/ -Dcom\.vylo\.ams\.printScreens=true//'
  waiting
}

case_manager() {
  echo "# the manager in front, no Inbox running"
  inbox_home
  inject "hello again"
  inject "end 2"
  play 'key soft1'
  # killed once the list is back after Inbox
  manager_until '/^\[JAVA\]Inbox: end/ { ended = list } list > ended && ended'
  waiting
}

case_manager_killed() {
  echo "# the manager killed while the question waits"
  inbox_home
  inject "kept"
  inject "end 3"
  play
  manager_until 'question && list'
  waiting
  run -run s0_
  waiting
}

# Each case has a home and a message store of its own: all at once.
transcript=$(together case_by_hand case_by_hand_asked case_manager case_manager_killed)
check_transcript "$here/push_inbox.expected" "$transcript"
