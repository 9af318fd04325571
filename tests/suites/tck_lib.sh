# The test runner's cases, sourced after lib.sh: a fake harness per case
# and runs long enough for several VM runs.

# start_harness JAD[:JAR]...: a new harness for the next case; sets port and url.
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

# The harness log without times and port; every fetch that follows a
# failed answer (an error status, a status report other than 900) checked
# to come 2 s after it or later.
harness_report() {
  kill "$harness_pid"
  wait "$harness_pid" 2>/dev/null
  echo "harness:"
  sed -e 's/^[0-9.]* /  /' -e "s/:$port/:@PORT@/g" "$harness_log"
  awk '$2 == "GET" && $3 == "/test/getNextApp.jad" && failed {
         fetches++
         if ($1 - failed_at < 1.9) early = early " " $1
       }
       { failed = ($2 == "GET" && $4 != 200) || ($3 ~ /^\/test\/notify\// && $5 !~ /^"900/); failed_at = $1 }
       END { if (fetches) print early == "" ? "  (each fetch after a failure 2 s later or more)" \
                                            : "  (fetched too soon after a failure at" early ")" }' "$harness_log"
}

# run_long BINARY ARGS...: as lib.sh's run, with room for several VM runs.
# Of the platform requests a run prints only request 14 (run a suite) shows.
run_long() {
  local binary=$1
  shift
  echo "\$ vylo $*" | sed -e "s|$url|@HARNESS@|g" | masked
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 timeout 300 "${emulator[@]}" "$binary" "$@" \
    >"$home.out" 2>&1
  local status=$?
  awk '!/^\[JAVA\]platform request / || $3 == 14' "$home.out" | sed -e "s|:$port/|:@PORT@/|g" | masked
  echo "(status $status)"
}

# The registry and the suite files it does not own (the runner's settings
# file is no suite's).
leftovers() {
  registry
  echo "unowned files:"
  unowned_files | grep -vx tckrunner.txt | sed 's/^/  /'
}
