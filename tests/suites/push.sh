#!/usr/bin/env bash
# Push registrations through real vylo processes in one home, the suites
# installed in the trusted "manufacturer" domain (no questions):
# PushPeer (s0_) registers sms://:5599 at installation, Pusher (s1_) an SMS
# and a socket port. An update of Pusher whose descriptor names a class no
# MIDlet declares fails with reason 51 and keeps the installed lines. Pusher's
# Cases runs the API's table of edge cases, then sets an alarm 3 s ahead,
# which starts Echo once. A text message for port 5432 starts Echo while
# PushPeer runs, and so do 21 messages, of which Echo reads the 20 the
# registry keeps; then a connection to port 5433 starts it, and it echoes the
# client's line. With the manager in front, two connections one after the
# other each start Echo, and the manager comes back after each, with no
# push question between. A hand-written
# pushlist.txt loads its valid lines only.
# pushlist.txt is shown after each step (alarm times masked); the
# transcript is compared with push.expected.
#   push.sh SUITES SMS_TOOL VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) sms_tool=$2 vylo=$3
shift 3
emulator=("$@")
source "$here/lib.sh"
# The host's Python itself rather than a launcher in front of it (a version
# manager's shim costs a tenth of a second or more a start): this script
# starts it two dozen times.
python=$(python3 -c 'import sys; print(sys.executable)')
fresh_home
list_file="$base/pushlist.txt"

pushlist() {
  echo "pushlist.txt:"
  if [ ! -f "$list_file" ]; then
    echo "  (none)"
  elif [ ! -s "$list_file" ]; then
    echo "  (empty)"
  else
    sed -e 's/^Palarm:\/\/,[0-9a-f]\{16\},/Palarm:\/\/,@TIME@,/' -e 's/\r/\\r/' -e 's/^/  /' "$list_file"
    [ -z "$(tail -c 1 "$list_file")" ] || echo "  (no final line feed)"
  fi
}

# Pusher's descriptor with a third push line for a class it does not have.
bad=$homes/bad
mkdir -p "$bad"
cp "$suites/Pusher.jar" "$bad/"
{ cat "$suites/Pusher.jad"; echo "MIDlet-Push-3: sms://:5440, PushNobody, *"; } >"$bad/Pusher.jad"

# The manager in front (a plain start, its screens printed): a connection
# to port 5433 starts Echo, which echoes it, and the manager comes back;
# then a second connection does the same. The suites are trusted, so no
# push question comes between. The console shows the manager's screens
# and the launch requests (14); each client's reply follows. Once the
# manager is back the second time nothing more happens, so the run is
# ended there.
manager_with_connections() {
  echo "\$ vylo (the manager, screens shown)"
  local out="$home.out" replies="$home.replies" pid n
  : >"$replies"
  VYLO_HOME="$home" VYLO_HEADLESS=1 timeout 600 "${emulator[@]}" "$vylo" -Dcom.vylo.ams.printScreens=true \
    -Dcom.vylo.ams.printPlatformRequests=true >"$out" 2>&1 &
  pid=$!
  for n in 1 2; do
    screens_shown "$out" $n $pid || break
    "$python" "$here/push_client.py" 5433 "connection $n" >>"$replies" 2>&1
  done
  if screens_shown "$out" 3 $pid; then
    kill $pid
    wait $pid
    status="ended with the manager back"
  else
    wait $pid
    status="status $?"
  fi
  masked <"$out" | awk '!/^\[JAVA\]platform request / || $3 == 14'
  echo "($status)"
  sed 's/^/client: /' "$replies"
}

# screens_shown FILE N PID: true once FILE has N manager screens, false
# when PID ends first or after 200 s.
screens_shown() {
  local i
  for ((i = 0; i < 2000; i++)); do
    [ "$(grep -c '^\[JAVA\]screen ' "$1")" -ge "$2" ] && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Valid lines of s0_ and s1_ among an over-long line, a 15-digit alarm
# time, bad owners and flags; the last line has no line feed.
hand_written() {
  printf 'Psms://:5599,*,PeerMain,s0_,0000\r\n'
  printf 'Psocket://:5600,%0600d,PushEcho,s1_,0000\n' 1
  printf 'Psms://:5601,*,PushEcho,s1_,0000\n'
  printf 'Palarm://,00000000000000f,PushEcho,s1_,0000\n'
  printf 'Psms://:5602,*,PushEcho,x1_,0000\n'
  printf 'Psms://:5603,*,PushEcho,s1,0000\n'
  printf 'Psms://:5604,*,PushEcho,s1_,00g0\n'
  printf '# a comment\n'
  printf 'Psms://:5605,*,PushEcho,s1_,0000'
}

transcript=$(
  run -install "file://$suites/PushPeer.jad" -force -domain manufacturer
  run -install "file://$suites/Pusher.jad" -force -domain manufacturer
  pushlist
  run -install "file://$bad/Pusher.jad" -force -domain manufacturer | sed "s|$homes|@HOMES@|g"
  pushlist
  run -run s1_ -midletNum 1 -domain manufacturer
  pushlist
  "$python" "$sms_tool" --home "$home" inject --from +15550123 --port 5432 --text "hello push" >/dev/null
  run -run s0_ -domain manufacturer
  pushlist
  # 21 messages while nothing reads the port: the registry keeps the last
  # 20, and all of them reach Echo, though its connection holds 8 at once.
  for n in $(seq 1 20); do
    "$python" "$sms_tool" --home "$home" inject --from +15550123 --port 5432 --text "more $n" >/dev/null
  done
  "$python" "$sms_tool" --home "$home" inject --from +15550123 --port 5432 --text "last 21" >/dev/null
  run -run s0_ -domain manufacturer
  "$python" "$here/push_client.py" 5433 "hello socket" >"$homes/client" 2>&1 &
  client=$!
  run -run s0_ -domain manufacturer
  wait $client
  sed 's/^/client: /' "$homes/client"
  pushlist
  manager_with_connections
  pushlist
  hand_written >"$list_file"
  run -remove s0_
  pushlist
  run -remove s1_
  pushlist
)
check_transcript "$here/push.expected" "$transcript"
