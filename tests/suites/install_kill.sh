#!/usr/bin/env bash
# "-install" of a large suite killed with SIGKILL at seeded moments, each in
# a fresh home: the next "-list" must show no suite or the whole suite, an
# install again must succeed, and no file may stay that neither the
# registry nor the suite owns. The moments are drawn from the length of one
# whole install measured first. Prints a line per seed; status 1 when any
# seed breaks a rule.
#   install_kill.sh FIRST_SEED COUNT SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
first=$1 count=$2 suites=$3 vylo=$4
shift 4
emulator=("$@")
source "$here/lib.sh"
url="file://$suites/Large.jad"

now_ms() { date +%s%3N; }

fresh_home
started=$(now_ms)
whole_install=$(run -install "$url" -force)
length=$(($(now_ms) - started))
whole_list=$(run -list)
if [ "$(tail -n1 <<<"$whole_install")" != "(status 0)" ]; then
  printf 'an uninterrupted install fails:\n%s\n%s\n' "$whole_install" "$whole_list"
  exit 1
fi
echo "one whole install: $length ms"

failed=0
for ((seed = first; seed < first + count; seed++)); do
  fresh_home
  RANDOM=$seed
  # qemu starts in some hundred milliseconds: kill anywhere from the
  # start-up to the end of an install.
  delay=$(((RANDOM * 32768 + RANDOM) % length))
  VYLO_HOME="$home" VYLO_HEADLESS=1 "${emulator[@]}" "$vylo" -install "$url" -force >"$home.killed" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  killed=$?
  problems=()
  list=$(run -list)
  if [ "$list" != "$whole_list" ] && ! grep -q "^\[JAVA\]\*\* No MIDlet Suites installed$" <<<"$list"; then
    problems+=("the listing after the kill shows neither nothing nor the whole suite:" "$list")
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
    what="killed after $delay ms"
  else
    what="ended by itself (status $killed) before $delay ms"
  fi
  if [ ${#problems[@]} = 0 ]; then
    echo "seed $seed: $what: ok"
  else
    failed=1
    echo "seed $seed: $what:"
    printf '  %s\n' "${problems[@]}"
  fi
done
exit $failed
