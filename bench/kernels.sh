#!/usr/bin/env bash
# Runs the CPU kernels of bench/kernels three ways, each under
# qemu-arm -cpu arm926, and prints one table of their median times and
# checksums:
#   C        the C kernels, gcc -O2 -marm -march=armv5te, static, each
#            function starting a page (the limit);
#   Vylo     the Java kernels from a JAR the runtime compiles when it starts;
#   OpenJDK  the same class files on Debian's armel OpenJDK 17 (Zero,
#            interpreted), unpacked into build/openjdk-armel on first use.
# The host JVM runs them once more as the oracle of the checksums. Times
# are taken inside each program, so start-ups are reported apart. Exits 1
# naming the kernels whose checksums differ.
# Arguments: kernel names (default all of bench/kernels/sizes.txt).
# Environment:
#   VYLO_BENCH_RUNS_C, _VYLO, _OPENJDK  runs per kernel (7, 5, 3)
#   VYLO_BENCH_QUICK=1   sizes / 1000, one run each, no OpenJDK, no start-up runs
#   VYLO_BENCH_BUILD=DIR a build tree to use as it is (else tools/build.sh runs)
#   VYLO_BENCH_BASELINE=DIR  another build tree (its vylo and classlib) run
#                        in the same rounds, as many times as Vylo: the table
#                        gains its times and its time over Vylo's
#   VYLO_BENCH_WRONG=K   test only: kernel K's Java checksum comes out wrong
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src="$here/bench/kernels"
quick=${VYLO_BENCH_QUICK:-0}
runs_c=${VYLO_BENCH_RUNS_C:-7}
runs_vylo=${VYLO_BENCH_RUNS_VYLO:-5}
runs_openjdk=${VYLO_BENCH_RUNS_OPENJDK:-3}
divide=1
startup_runs=5
if [ "$quick" = 1 ]; then
  runs_c=1 runs_vylo=1 runs_openjdk=0 divide=1000 startup_runs=0
fi

if [ -n "${VYLO_BENCH_BUILD:-}" ]; then
  build=$VYLO_BENCH_BUILD
else
  VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
  build="$here/build/arm"
fi
qemu=(qemu-arm -cpu arm926)

sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive
# GNU time reports the peak memory of a run; the quick mode goes without.
if [ "$quick" != 1 ] && [ ! -x /usr/bin/time ]; then
  sudo_ apt-get update -qq </dev/null
  sudo_ apt-get install -y -qq --no-install-recommends time </dev/null
fi

# OpenJDK's armel runtime with the libraries it loads, unpacked into a root
# of its own that qemu's -L points at.
jdk_root="$here/build/openjdk-armel"
jdk_pkgs=(openjdk-17-jre-headless libc6 libgcc-s1 libstdc++6 libatomic1 zlib1g)
jdk_java="$jdk_root/usr/lib/jvm/java-17-openjdk-armel/bin/java"
install_openjdk() {
  [ -f "$jdk_root/.complete" ] && [ "$(cat "$jdk_root/.complete")" = "${jdk_pkgs[*]}" ] && return
  if ! dpkg --print-foreign-architectures | grep -qx armel; then
    sudo_ dpkg --add-architecture armel
    sudo_ apt-get update -qq </dev/null
  fi
  rm -rf "$jdk_root"
  mkdir -p "$jdk_root"
  local debs
  debs=$(mktemp -d)
  chmod 777 "$debs"   # apt's download user writes here
  ( cd "$debs" && apt-get download -qq $(printf '%s:armel ' "${jdk_pkgs[@]}") </dev/null ) || {
    sudo_ apt-get update -qq </dev/null
    ( cd "$debs" && apt-get download -qq $(printf '%s:armel ' "${jdk_pkgs[@]}") </dev/null )
  }
  for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$jdk_root"; done
  rm -rf "$debs"
  # The host kernel follows these links, not qemu: an absolute one must
  # point into the root, such as the JVM's jvm.cfg into etc/.
  find "$jdk_root" -type l | while IFS= read -r link; do
    target=$(readlink "$link")
    case $target in /*) ln -sfn "$jdk_root$target" "$link" ;; esac
  done
  echo "${jdk_pkgs[*]}" > "$jdk_root/.complete"
}
if [ "$runs_openjdk" -gt 0 ]; then install_openjdk; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "name:n,..." of the kernels asked for, sizes divided in quick mode.
kernel_sizes=$(awk -v d="$divide" -v only=" $* " '
  /^#/ || NF != 2 { next }
  only != "  " && index(only, " " $1 " ") == 0 { next }
  { n = int($2 / d); if (n < 1) n = 1; printf "%s%s:%d", sep, $1, n; sep = "," }' "$src/sizes.txt")
if [ -z "$kernel_sizes" ]; then
  echo "kernels.sh: no kernel of bench/kernels/sizes.txt is named by: $*" >&2
  exit 2
fi

# The Java kernels as a CLDC suite: class files 45.3 with StackMaps.
mkdir -p "$work/classes" "$work/first" "$work/home/files"
ecj -source 1.3 -target cldc1.1 -inlineJSR -encoding UTF-8 -nowarn \
  -bootclasspath "$build/classlib" -d "$work/classes" "$src"/*.java
mv "$work/classes/FirstLine.class" "$work/first/"
jar cf "$work/home/files/kernels.jar" -C "$work/classes" .
jar cf "$work/home/files/first.jar" -C "$work/first" .
# No contraction into fused operations: Java rounds each one. Each C
# function starts a page: the emulator links its translated blocks only
# within a page, so a C loop that happens to straddle one would run several
# times slower and the limit would move with the layout. (The assembler
# aligns code to 64 bytes at most, so the linker does it.)
mkdir -p "$work/c-obj"
for c in "$src"/*.c; do
  arm-linux-gnueabi-gcc -O2 -marm -march=armv5te -ffp-contract=off -ffunction-sections \
    -c "$c" -o "$work/c-obj/$(basename "$c" .c).o"
done
echo 'SECTIONS { .text.kernels : SUBALIGN(4096) { */c-obj/*.o(.text.*) } } INSERT BEFORE .text;' \
  > "$work/kernels-c.ld"
arm-linux-gnueabi-gcc -static -Wl,-T,"$work/kernels-c.ld" -o "$work/kernels-c" "$work"/c-obj/*.o

# Runs a command with its output in $1 and its stderr in $1.err, writing
# the microseconds from its start to its first output line into $1.first
# and, but in quick mode, its peak memory in KB into $1.rss. Returns the
# command's status.
run_stamped() {
  local out=$1 t0 meter=()
  shift
  if [ "$quick" != 1 ]; then meter=(/usr/bin/time -f %M -o "$out.rss"); fi
  t0=$(date +%s%N)
  "${meter[@]}" "$@" 2>"$out.err" | {
    if IFS= read -r line; then
      echo $(( ($(date +%s%N) - t0) / 1000 )) > "$out.first"
      printf '%s\n' "$line"
      cat
    fi
  } | sed 's/^\[JAVA\]//' > "$out"
}

wrong=()
if [ -n "${VYLO_BENCH_WRONG:-}" ]; then wrong=("-Dvylo.bench.wrong=$VYLO_BENCH_WRONG"); fi
properties=("-Dvylo.bench.kernels=$kernel_sizes" "${wrong[@]}")
vylo=(env VYLO_HOME="$work/home" "${qemu[@]}" "$build/vylo" -Dcom.vylo.ams.Main.suite=/kernels.jar
      -Dcom.vylo.ams.Main.program=KernelMain)
baseline=${VYLO_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
  mkdir -p "$work/base"
  base=(env VYLO_HOME="$work/home" "${qemu[@]}" "$baseline/vylo" -Dcom.vylo.ams.Main.suite=/kernels.jar
        -Dcom.vylo.ams.Main.program=KernelMain)
fi
failed=()
mkdir -p "$work/c" "$work/vylo" "$work/openjdk" "$work/start" "$work/compile"
# Round r runs each runtime that still owes a run, one process each, so a
# burst of load from elsewhere falls on all of them alike.
rounds=$(printf '%s\n' "$runs_c" "$runs_vylo" "$runs_openjdk" | sort -n | tail -1)
for r in $(seq "$rounds"); do
  if [ "$r" -le "$runs_c" ]; then
    run_stamped "$work/c/$r" "${qemu[@]}" "$work/kernels-c" "$kernel_sizes" 1 || failed+=("C run $r (status $?)")
  fi
  if [ "$r" -le "$runs_vylo" ]; then
    run_stamped "$work/vylo/$r" "${vylo[@]}" "${properties[@]}" || failed+=("Vylo run $r (status $?)")
    if [ -n "$baseline" ]; then
      run_stamped "$work/base/$r" "${base[@]}" "${properties[@]}" || failed+=("baseline run $r (status $?)")
    fi
  fi
  if [ "$r" -le "$runs_openjdk" ]; then
    run_stamped "$work/openjdk/$r" "${qemu[@]}" -L "$jdk_root" "$jdk_java" -cp "$work/classes" \
      "${properties[@]}" KernelMain || failed+=("OpenJDK run $r (status $?)")
  fi
done
# Start-up: process start to the first line of a one-class suite; the
# kernels' suite without kernels to run adds its compilation.
for r in $(seq "$startup_runs"); do
  run_stamped "$work/start/$r" env VYLO_HOME="$work/home" "${qemu[@]}" "$build/vylo" \
    -Dcom.vylo.ams.Main.suite=/first.jar -Dcom.vylo.ams.Main.program=FirstLine || failed+=("Vylo start-up $r")
  run_stamped "$work/compile/$r" "${vylo[@]}" || failed+=("Vylo compile $r")
done
if command -v java >/dev/null; then
  java -cp "$work/classes" "${properties[@]}" KernelMain > "$work/host" 2> "$work/host.err" || failed+=("host JVM")
fi
for err in "$work"/*/*.err "$work/host.err"; do
  if [ -s "$err" ]; then
    echo "${err#"$work/"}:" >&2
    tail -5 "$err" >&2
  fi
done
# Each runtime's outputs in one file, named after it for the table.
for run in c vylo openjdk base; do
  for r in $(seq "$rounds"); do cat "$work/$run/$r" 2>/dev/null || true; done > "$work/$run.all"
done
cp "$work/host" "$work/host.all" 2>/dev/null || true

# The values of the files $1/*.$2, on one line.
values() { cat "$work/$1"/*."$2" 2>/dev/null | grep -E '^[0-9]+$' | tr '\n' ' ' || true; }
report=0
awk -v kernel_sizes="$kernel_sizes" -v startups="$(values start first)" -v compiles="$(values compile first)" \
    -v vylo_rss="$(values vylo rss)" -v c_rss="$(values c rss)" \
    -v jdk_first="$(values openjdk first)" -v runs="C $runs_c, Vylo $runs_vylo, OpenJDK $runs_openjdk" \
    -v with_base="$([ -n "$baseline" ] && echo 1 || echo 0)" \
    -v with_jdk="$([ "$runs_openjdk" -gt 0 ] && echo 1 || echo 0)" -v with_host="$([ -f "$work/host" ] && echo 1 || echo 0)" '
  function median(list,    a, n, i, j, t) {
    n = split(list, a, " ")
    if (n == 0) return -1
    for (i = 2; i <= n; i++) {
      t = a[i] + 0
      for (j = i - 1; j >= 1 && a[j] + 0 > t; j--) a[j + 1] = a[j]
      a[j + 1] = t
    }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function sum_of(rt, k) {
    if (!((rt, k) in sums)) return "-"
    return sums[rt, k]
  }
  function ms(us) { return us < 0 ? "-" : sprintf("%.1f", us / 1000) }
  function ratio(a, b) { return (a <= 0 || b <= 0) ? "-" : sprintf("%.2f", a / b) }
  function largest(list,    a, n, i, m) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) if (a[i] + 0 > m) m = a[i] + 0
    return m
  }
  FNR == 1 { rt = FILENAME; sub(/.*\//, "", rt); sub(/\.all$/, "", rt) }
  NF == 3 && $2 ~ /^[0-9]+$/ {
    times[rt, $1] = times[rt, $1] " " $2
    if (!((rt, $1) in sums)) sums[rt, $1] = $3
    else if (sums[rt, $1] != $3) sums[rt, $1] = "varies"
  }
  END {
    n = split(kernel_sizes, items, ",")
    printf "%-11s %9s %9s %10s %7s %12s  %-8s %-8s %-8s %-8s %s\n", "kernel", "C ms", "Vylo ms", "OpenJDK ms",
      "Vylo/C", "OpenJDK/Vylo", "C sum", "Vylo sum", "OpenJDK", "host JVM", "match"
    for (i = 1; i <= n; i++) {
      split(items[i], kv, ":"); k = kv[1]
      c = median(times["c", k]); v = median(times["vylo", k]); o = median(times["openjdk", k])
      cs = sum_of("c", k); vs = sum_of("vylo", k)
      js = with_jdk ? sum_of("openjdk", k) : "skipped"
      hs = with_host ? sum_of("host", k) : "skipped"
      ok = cs ~ /^[0-9a-f]+$/ && length(cs) == 8 && vs == cs && (js == cs || js == "skipped") && (hs == cs || hs == "skipped")
      vc = ok ? ratio(v, c) : "-"; ov = ok ? ratio(o, v) : "-"
      if (vc != "-") { lvc += log(v / c); nvc++ }
      if (ov != "-") { lov += log(o / v); nov++ }
      if (with_base) {
        b = median(times["base", k]); bs = sum_of("base", k)
        if (bs != cs) ok = 0
        if (ok && b > 0 && v > 0 && c > 0) { lbv += log(b / v); lbc += log(b / c); nbv++ }
        based[k] = sprintf("%9s %9s %9s", ms(b), ok ? ratio(b, c) : "-", ok ? ratio(b, v) : "-")
      }
      if (!ok) bad = bad " " k
      printf "%-11s %9s %9s %10s %7s %12s  %-8s %-8s %-8s %-8s %s\n", k, ms(c), ms(v), ms(o), vc, ov, cs, vs, js, hs,
        ok ? "ok" : "DIFFER"
    }
    printf "geometric mean %28s %12s\n", nvc ? sprintf("%.2f", exp(lvc / nvc)) : "-", nov ? sprintf("%.2f", exp(lov / nov)) : "-"
    if (with_base) {
      printf "\nbaseline build, same rounds:\n%-11s %9s %9s %9s %9s %9s\n", "kernel", "Vylo ms", "Vylo/C", "base ms",
        "base/C", "base/Vylo"
      for (i = 1; i <= n; i++) {
        split(items[i], kv, ":"); k = kv[1]
        v = median(times["vylo", k])
        printf "%-11s %9s %9s %s\n", k, ms(v), ratio(v, median(times["c", k])), based[k]
      }
      printf "geometric mean %24s %19s %9s\n\n", nvc ? sprintf("%.2f", exp(lvc / nvc)) : "-",
        nbv ? sprintf("%.2f", exp(lbc / nbv)) : "-", nbv ? sprintf("%.2f", exp(lbv / nbv)) : "-"
    }
    printf "medians of runs per kernel: %s (wall-clock times taken inside each program)\n", runs
    s = median(startups); m = median(compiles)
    if (s >= 0) {
      printf "Vylo start-up (process start to a program'\''s first line): %s ms\n", ms(s)
      printf "Vylo compiling the kernels'\'' JAR at start: %s ms\n", ms(m - s)
    } else {
      print "Vylo start-up: not measured in quick mode"
    }
    if (vylo_rss != "") printf "Vylo peak memory (qemu-arm process RSS): %.1f MB; the C kernels'\'' process: %.1f MB\n", largest(vylo_rss) / 1024, largest(c_rss) / 1024
    if (jdk_first != "") printf "OpenJDK start-up (process start to first line): %s ms\n", ms(median(jdk_first))
    if (bad != "") {
      printf "checksums differ:%s\n", bad
      exit 1
    }
    print "all checksums agree"
  }' "$work/c.all" "$work/vylo.all" "$work/openjdk.all" $([ -f "$work/host.all" ] && echo "$work/host.all") \
    $([ -n "$baseline" ] && echo "$work/base.all") || report=$?
if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed runs: %s\n' "${failed[*]}"
  exit 1
fi
exit "$report"
