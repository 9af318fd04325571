#!/usr/bin/env bash
# The test runner against tests/tools/fake_harness.py on a free loopback
# port, in fresh homes of the test image: two suites (TckBeta's MIDlet is
# named otherwise than the suite) installed in the domain given after "@",
# each handed to the AMS (request 14 with the storage name and MIDlet 1),
# run once and removed, then three 404 answers 2 s apart end the
# run. Then an archive that is no ZIP (the runner goes on with the next
# suite), "TCKRunnerMIDP.loop" (installed and removed, never run),
# "TCKRunnerMIDP.single" (one suite only), failed answers of the harness
# (a 500 ends the attempts unless it follows a 404), no harness listening
# (three attempts end the run), and the image without the test runner,
# where naming the runner (or "-tck") fetches nothing and fails the command,
# and a restart record carrying the
# harness URL starts the ordinary manager. Each case prints the console,
# the harness's log, the registry and any suite file left over.
#   tck_runner.sh SUITES HARNESS VYLO VYLO_WITHOUT_RUNNER EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) harness_tool=$2 vylo=$3 vylo_without=$4
shift 4
emulator=("$@")
source "$here/lib.sh"
source "$here/tck_lib.sh"
runner=com.vylo.ams.TCKRunner

case_two_suites() {
  echo "== two suites, domain manufacturer"
  fresh_home
  start_harness "$suites/TckAlpha.jad" "$suites/TckBeta.jad"
  run_long "$vylo" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer" \
    -Dcom.vylo.ams.printPlatformRequests=true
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
  run_long "$vylo_without" -tck "$url@manufacturer"
  harness_report
  leftovers
}

# failed_answers REQUEST WHAT [JAD...]: the harness answers its REQUEST-th
# request (from 1) with 500, an install failure the runner does not count
# as "no suite left".
failed_answers() {
  local request=$1 what=$2
  shift 2
  echo "== $what"
  fresh_home
  start_harness --fail "$request" "$@"
  run_long "$vylo" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer"
  harness_report
  leftovers
}

# A harness that does not listen: three attempts 2 s apart that find no
# server end the run.
case_no_server() {
  echo "== no harness listening"
  fresh_home
  # The port held unlistened: no harness of a case beside it can take it.
  start_harness --no-listen
  local started=$SECONDS
  run_long "$vylo" "-Dcom.vylo.ams.Main.manager=$runner" "-DTCKRunnerMIDP.URL=$url@manufacturer"
  if ((SECONDS - started >= 4)); then echo "(ended after 4 s or more)"; else echo "(ended too soon)"; fi
  kill "$harness_pid"
  wait "$harness_pid" 2>/dev/null
  leftovers
}

# A restart record that carries a harness URL, restored as Main does: the
# test image starts the runner, which asks the (empty) harness; the image
# without it starts the manager that "com.vylo.ams.Main.manager" names.
case_restart_record() {
  echo "== a restart record with tckUrl, $1"
  fresh_home
  start_harness
  run_long "$2" -Dcom.vylo.ams.Main.program=midlets.TckUrlRecord "-DTckUrlRecord.url=$url" \
    -Dcom.vylo.ams.Main.manager=midlets.StandInManager
  harness_report
}

# The cases wait mostly for the runner's 2 s pauses: all at once. A 500
# alone ends the attempts, and the next VM run fetches again; after a 404
# it leaves the count: two more 404s end the run.
cases=(case_two_suites case_broken_archive 'case_option loop' 'case_option single' case_without_runner
  'failed_answers 1 "a 500 first, then a suite" "$suites/TckAlpha.jad"' 'failed_answers 2 "a 500 between 404s"'
  case_no_server 'case_restart_record "the test image" "$vylo"'
  'case_restart_record "the image without the test runner" "$vylo_without"')
transcript=$(together "${cases[@]}")
check_transcript "$here/tck_runner.expected" "$transcript"
