#!/usr/bin/env bash
# A later start's "-ginstall" reaches the running instance: two real
# processes in one fresh home. The first runs the program ForwardedRestart,
# whose suite a second start's "-ginstall URL" ends; its restarted VM prints
# the restart record, which must hold command 9 and the URL.
#   running: the URL is sent while the suite's MIDlet runs.
#   early:   it is sent while no suite runs, then the suite starts; the
#            URL waited in the host and comes in once the channel opens.
# The second start must end with status 0 and print the one line saying
# the install went to the running instance; the first with status 0 and
# exactly the expected lines. In the running case a start with a command
# the running instance cannot carry out ("-remove") comes first: it must
# say so and end with status 249, and the first run goes on unchanged.
# Usage: forwarded_install.sh CASE RUNNER EMULATOR...
set -u
case_name=$1 runner=$2
shift 2
emulator=("$@")
work=$(mktemp -d)
trap 'kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home"
url=file:///suites/Other.jad
program=(-Dcom.vylo.ams.Main.program=midlets.ForwardedRestart)
[ "$case_name" = early ] && program+=(-DForwardedRestart.early=1)

fail() {
  echo "forwarded_install $case_name: $*"
  echo "--- first start's output"; cat "$work/out" "$work/err"
  exit 1
}

# Until the first start printed the line, for at most 60 s.
await_line() {
  for _ in $(seq 600); do
    grep -qxF "[JAVA]$1" "$work/out" && return 0
    kill -0 "$first" 2>/dev/null || fail "ended before printing \"$1\""
    sleep 0.1
  done
  fail "did not print \"$1\" within 60 s"
}

(exec env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 \
  "${emulator[@]}" "$runner" "${program[@]}" >"$work/out" 2>"$work/err") &
first=$!
if [ "$case_name" = early ]; then
  await_line "waiting"
else
  await_line "Course startApp [5]"
fi

if [ "$case_name" = running ]; then
  second=$(env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$runner" -remove Other 2>&1)
  status=$?
  [ $status -eq 249 ] || fail "the start with -remove ended with status $status: $second"
  [ "$second" = "vylo: another instance runs in this home and takes only -ginstall or a plain start; not carried out: -remove Other" ] ||
    fail "the start with -remove printed: $second"
fi
second=$(env -u DISPLAY VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$runner" -ginstall "$url" 2>&1)
status=$?
[ $status -eq 0 ] || fail "the second start ended with status $status: $second"
[ "$second" = "vylo: the install of $url went to the running instance" ] || fail "the second start printed: $second"
[ "$case_name" = early ] && touch "$home/files/go"

for _ in $(seq 600); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "did not end within 60 s of the forwarded URL"
wait "$first"
status=$?
[ $status -eq 0 ] || fail "ended with status $status"

if [ "$case_name" = early ]; then
  expected="[JAVA]waiting"
else
  expected="[JAVA]Course startApp [5]
[JAVA]Course destroyApp true [3]"
fi
expected+="
[JAVA]suite ended: nextCommand 9
[JAVA]restart record: command 9, url $url"
[ "$(cat "$work/out")" = "$expected" ] || fail "printed other lines; expected:
$expected"
echo "forwarded_install $case_name: passed"
