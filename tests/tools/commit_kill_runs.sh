#!/usr/bin/env bash
# Runs the CommitFailures program as a series of processes over one home:
# for each commit point, version 1 installed, then an update to version 2
# killed with SIGKILL at that point, then a start that finishes or undoes
# the commit and shows what is left. Compares the whole output with EXPECTED.
#   commit_kill_runs.sh EXPECTED SUITES_HOME RUNNER EMULATOR...
set -u
expected=$1
suites=$2
runner=$3
shift 3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
step() {
  VYLO_HOME="$home" "$@" "$runner" -Dcom.vylo.ams.Main.program=CommitFailures -DFile.basedir=/appdb/ \
    -DCommitFailures.hostFiles="$home/files/" -DCommitFailures.step="$step" 2>/dev/null
  echo "($step: status $?)"
}
output=$(
  for point in 1 2 3 4 5 6 7; do
    rm -rf "${home:?}"/*
    cp -r "$suites"/. "$home"/
    for step in setup kill-$point show; do step "$@"; done
  done
)
if [ "$output" != "$(cat "$expected")" ]; then
  echo "output differs"
  diff <(echo "$output") "$expected"
  exit 1
fi
