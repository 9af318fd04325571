#!/usr/bin/env bash
# Runs the RegistryRuns program step by step, each step a process of its
# own over one home: names with line feeds saved by one run and loaded by
# the next; then, from an empty home each time, a save killed with SIGKILL
# at each of its points followed by a start that loads what it left.
# Compares the whole output with EXPECTED.
#   registry_runs.sh EXPECTED RUNNER EMULATOR...
set -u
expected=$1
runner=$2
shift 2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
step() {
  VYLO_HOME="$home" "$@" "$runner" -Dcom.vylo.ams.Main.program=RegistryRuns -DFile.basedir=/appdb/ \
    -DRegistryRuns.step="$step" 2>/dev/null
  echo "($step: status $?)"
}
output=$(
  for step in lf-save lf-load; do step "$@"; done
  for point in 1 2 3; do
    rm -rf "${home:?}"/*
    for step in kill-$point show; do step "$@"; done
  done
)
if [ "$output" != "$(cat "$expected")" ]; then
  echo "output differs"
  diff <(echo "$output") "$expected"
  exit 1
fi
