#!/usr/bin/env bash
# Shrinks a failing generated class (a F<seed>_<n>.java that run.sh kept)
# to a small reproducer: while the image builder refuses it, or else while
# its output on Vylo differs from the host JVM's, methods, statements and
# blocks are deleted (Reduce.java). The result is left in
# /tmp/vylo-fuzz-reduce-<name>/<name>.java with FzLib, FzE and FzI beside it.
#
#   tools/fuzz/reduce.sh FILE.java
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build/arm"
source=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$source" .java)
work=/tmp/vylo-fuzz-reduce-$name
rm -rf "$work"
mkdir -p "$work"
java "$here/tools/fuzz/Generate.java" 0 0 "$work" || exit 2
rm -f "$work/sources.txt"
cp "$source" "$work/"
ecj_flags="-source 1.3 -target cldc1.1 -inlineJSR -encoding UTF-8 -nowarn -bootclasspath $build/classlib"

# The image builder alone on the class: status 0 when it translates it.
cat >"$work/translates.sh" <<SH
#!/bin/sh
rm -rf c && mkdir c && ecj $ecj_flags -d c *.java || exit 2
qemu-arm -cpu arm926 "$build/compiler/romgen/vylo-romgen" r.S n.S l.h "$build/classlib" c >romgen.log 2>&1
SH
# Vylo and the host JVM on the class: status 1 when they differ.
cat >"$work/differs.sh" <<SH
#!/bin/sh
rm -rf "$build/fuzz/one" cmp && mkdir -p "$build/fuzz/one" && ecj $ecj_flags -d "$build/fuzz/one" *.java || exit 2
touch "$build/fuzz/one.stamp"
cmake --build "$build" --target vylo-fuzz-one >build.log 2>&1 || exit 2
java "$here/tools/fuzz/Compare.java" "$build/tests/fuzz/vylo-fuzz-one" "$build/fuzz/one" cmp 1 qemu-arm -cpu arm926
SH
chmod +x "$work"/*.sh
cd "$work"
./translates.sh
case $? in
  0)
    # Keeps to the first method that differs: its line must still be there
    # on both sides, with other values.
    ./differs.sh >/dev/null
    method=$(diff "cmp/$name.host" "cmp/$name.vylo" | sed -n 's/^< \(m[0-9]*\) .*/\1/p' | head -1)
    [ -n "$method" ] || { echo "reduce.sh: $name does not differ in a method's line" >&2; exit 2; }
    test="./differs.sh >/dev/null; h=\$(grep '^$method ' cmp/$name.host) && grep -q '^$method ' cmp/$name.vylo && ! grep -qxF \"\$h\" cmp/$name.vylo"
    what="differs from the host JVM in $method" ;;
  1) test='./translates.sh; [ $? -eq 1 ]'; what="is refused by the image builder" ;;
  *) echo "reduce.sh: $name does not compile" >&2; exit 2 ;;
esac
echo "reduce.sh: $name $what; reducing in $work" >&2
java "$here/tools/fuzz/Reduce.java" "$work/$name.java" "$test" || exit 1
if [ -n "${method:-}" ]; then
  ./differs.sh
else
  grep -v "not in the image" romgen.log | head -5
fi
echo "reproducer: $work/$name.java"
