#!/usr/bin/env bash
# The test runner against tests/tools/fake_harness.py on a free loopback
# port, in fresh homes of the test image: two suites (TckBeta's MIDlet is
# named otherwise than the suite) installed in the domain given after "@",
# each run once and removed, then three 404 answers 2 s apart end the
# run. Then an archive that is no ZIP (the runner goes on with the next
# suite), "TCKRunnerMIDP.loop" (installed and removed, never run),
# "TCKRunnerMIDP.single" (one suite only), and the image without the test
# runner, where naming the runner fetches nothing. Each case prints the
# console, the harness's log, the registry and any suite file left over.
#   tck_runner.sh SUITES HARNESS VYLO VYLO_WITHOUT_RUNNER EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) harness_tool=$2 vylo=$3 vylo_without=$4
shift 4
emulator=("$@")
source "$here/lib.sh"
runner=com.vylo.ams.TCKRunner

# start_harness JAD[:JAR]...: a new harness for the next case; sets port.
start_harness() {
  harness_log="$home.harness"
  rm -f "$home.port"
  "$harness_tool" --port-file "$home.port" --log "$harness_log" "$@" &
  harness_pid=$!
  for _ in $(seq 100); do
    [ -s "$home.port" ] && break
    sleep 0.1
  done
  port=$(cat "$home.port")
  url="http://127.0.0.1:$port/test/getNextApp.jad"
}

# The harness log without times and port; the 404 answers at its end
# checked to come 2 s apart or more.
harness_report() {
  kill "$harness_pid"
  wait "$harness_pid" 2>/dev/null
  echo "harness:"
  sed -e 's/^[0-9.]* /  /' -e "s/:$port/:@PORT@/g" "$harness_log"
  local times
  times=$(awk '/ 404$/ {print $1}' "$harness_log" | tr '\n' ' ')
  if [ -n "$times" ]; then
    awk -v t="$times" 'BEGIN { n = split(t, a, " "); ok = 1
      for (i = 2; i <= n; i++) if (a[i] - a[i - 1] < 1.9) ok = 0
      print ok ? "  (404 answers 2 s apart)" : "  (404 answers too close: " t ")" }'
  fi
}

# run_long BINARY ARGS...: as lib.sh's run, with room for several VM runs.
run_long() {
  local binary=$1
  shift
  echo "\$ vylo $*" | sed -e "s|$url|@HARNESS@|g" | masked
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 timeout 300 "${emulator[@]}" "$binary" "$@" \
    >"$home.out" 2>&1
  local status=$?
  sed -e "s|:$port/|:@PORT@/|g" "$home.out" | masked
  echo "(status $status)"
}

leftovers() {
  registry
  echo "unowned files:"
  unowned_files | sed 's/^/  /'
}

case_two_suites() {
  echo "== two suites, domain manufacturer"
  fresh_home
  start_harness "$suites/TckAlpha.jad" "$suites/TckBeta.jad"
  run_long "$vylo" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer"
  harness_report
  leftovers
}

case_broken_archive() {
  echo "== an archive that is no ZIP, then a good suite"
  fresh_home
  start_harness "$suites/TckAlpha.jad:$suites/TckAlpha.jad" "$suites/TckBeta.jad"
  run_long "$vylo" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer"
  harness_report
  leftovers
}

case_option() {
  echo "== TCKRunnerMIDP.$1"
  fresh_home
  start_harness "$suites/TckAlpha.jad" "$suites/TckBeta.jad"
  run_long "$vylo" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer" \
    "-DTCKRunnerMIDP.$1=1"
  harness_report
  leftovers
}

case_without_runner() {
  echo "== the image without the test runner"
  fresh_home
  start_harness "$suites/TckAlpha.jad"
  run_long "$vylo_without" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer"
  harness_report
  leftovers
}

transcript=$(
  case_two_suites
  case_broken_archive
  case_option loop
  case_option single
  case_without_runner
)
check_transcript "$here/tck_runner.expected" "$transcript"
