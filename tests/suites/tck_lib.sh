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

# The registry and the suite files it does not own (the runner's settings
# file is no suite's).
leftovers() {
  registry
  echo "unowned files:"
  unowned_files | grep -vx tckrunner.txt | sed 's/^/  /'
}
