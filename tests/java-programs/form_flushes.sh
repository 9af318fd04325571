#!/usr/bin/env bash
# FormFlushes in the form window: of two blits within 40 ms only the first
# is copied, and the deferred refresh then copies the whole Canvas.
# Usage: form_flushes.sh RUNNER EMULATOR...  Exits 77 when the machine was
# too slow to flush twice within 40 ms.
set -u
runner=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
env -u DISPLAY VYLO_HEADLESS=1 VYLO_HOME="$work/home" VYLO_FORM_TRACE="$work/trace" "$@" "$runner" \
  -Dcom.vylo.ams.Main.program=FormFlushes -DFormFlushes.timed=true >"$work/out" 2>"$work/err"
status=$?
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err"; echo "--- trace:"; cat "$work/trace"; exit 1; }
[ $status = 0 ] || fail "exit status $status"
grep -qxF "[JAVA]slower than 40 ms" "$work/out" && { echo "skipped: the two flushes took 40 ms or more"; exit 77; }
grep -qxF "[JAVA]within 40 ms" "$work/out" || fail "no timing"
blits=$(sed -n '/setTitle.*"flushing"/,$p' "$work/trace" | grep ' flushRegion ' | sed 's/.*{@[0-9a-f]*, //; s/}$//')
whole=$(grep -m1 ' flushRegion ' "$work/trace" | sed 's/.*{@[0-9a-f]*, //; s/}$//')  # the first paint's
[ "$blits" = "$(printf '10, 10, 20, 20\n%s' "$whole")" ] || fail "blits after the title: $blits"
echo "one copy of the region, then the refresh of the whole Canvas"
