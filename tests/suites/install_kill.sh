#!/usr/bin/env bash
# "-install" of a large suite killed with SIGKILL at seeded moments, each in
# a fresh home: the next "-list" must show no suite or the whole suite, an
# install again must succeed, and no file may stay that neither the
# registry nor the suite owns. The moments are drawn from the length of one
# whole install measured first. Prints a line per seed; status 1 when any
# seed breaks a rule.
#   install_kill.sh FIRST_SEED COUNT SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
first=$1 count=$2 suites=$(cd "$3" && pwd) vylo=$4
shift 4
emulator=("$@")
source "$here/lib.sh"
url="file://$suites/Large.jad"

now_ms() { date +%s%3N; }

# ms one vylo process takes in the home, its output dropped.
timed() {
  local started
  started=$(now_ms)
  VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$vylo" "$@" >/dev/null 2>&1
  echo $(($(now_ms) - started))
}

# The shorter of two runs each: the machine may be busy.
fresh_home
start_up=$(timed -list)
length=$(timed -install "$url" -force)
fresh_home
again=$(timed -list)
start_up=$((again < start_up ? again : start_up))
again=$(timed -install "$url" -force)
length=$((again < length ? again : length))
whole_list=$(run -list)
if ! grep -q "^\[JAVA\]  Storage name: s0_$" <<<"$whole_list"; then
  printf 'an uninterrupted install fails:\n%s\n' "$whole_list"
  exit 1
fi
if [ "$start_up" -ge "$length" ]; then
  start_up=0
fi
echo "one whole install: $length ms, of which starting and ending a run: $start_up ms"

failed=0
for ((seed = first; seed < first + count; seed++)); do
  fresh_home
  # A moment of the install's own work, from late in the start-up on:
  # neighbouring seeds land far apart (Knuth's multiplicative hash).
  earliest=$((start_up * 3 / 4))
  delay=$((earliest + (seed * 2654435761 % 4294967296) % (length - earliest + 1)))
  VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$vylo" -install "$url" -force >"$home.killed" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null
  killed=$?
  problems=()
  left=$(cd "$base" 2>/dev/null && ls | tr '\n' ' ')
  list=$(run -list)
  if [ "$list" = "$whole_list" ]; then
    listed="the whole suite"
  elif grep -q "^\[JAVA\]\*\* No MIDlet Suites installed$" <<<"$list"; then
    listed="nothing"
  else
    listed="neither nothing nor the whole suite"
    problems+=("the listing after the kill:" "$list")
  fi
  again=$(run -install "$url" -force)
  if [ "$(tail -n1 <<<"$again")" != "(status 0)" ]; then
    problems+=("installing again fails:" "$again")
  fi
  list=$(run -list)
  if [ "$list" != "$whole_list" ]; then
    problems+=("the listing after installing again differs:" "$(diff <(echo "$whole_list") <(echo "$list"))")
  fi
  unowned=$(unowned_files)
  if [ -n "$unowned" ]; then
    problems+=("files nobody owns:" "$unowned")
  fi
  if [ "$killed" = 137 ]; then
    what="killed after $delay ms, leaving ${left:-no file}; listed $listed"
  else
    what="ended by itself (status $killed) before $delay ms; listed $listed"
  fi
  seed_report "$seed" "$what" "${problems[@]}" || failed=1
done
exit $failed
