#!/usr/bin/env bash
# A field of VMThread.java renamed stops the kernel's build at the generated
# layout header, naming the field: the class is recompiled with the field
# renamed, vylo-layoutgen writes the header from it, and thread_layout.h no
# longer compiles against it (while it does against the library's own).
# Usage: check_layout_rename.sh <source root> <classes dir> <vylo-layoutgen> <c++ compiler> <emulator>...
set -euo pipefail
root=$1 classes=$2 layoutgen=$3 cxx=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compile() {  # compile <generated-header dir>
  echo '#include "layout/thread_layout.h"' | LC_ALL=C "$cxx" -std=c++17 -fsyntax-only -x c++ -I "$1" -I "$root" - 2>&1
}

mkdir -p "$work/same/generated" "$work/renamed/generated" "$work/src/com/vylo/vm"
"$@" "$layoutgen" "$work/same/generated/java_layout.h" "$classes"
compile "$work/same" || { echo "thread_layout.h does not compile against the library's own layouts"; exit 1; }

cp -r "$classes" "$work/classes"
sed 's/private int savedTop;/private int savedTopWord;/' "$root/classlib/com/vylo/vm/VMThread.java" \
  > "$work/src/com/vylo/vm/VMThread.java"
ecj -source 1.3 -target cldc1.1 -nowarn -bootclasspath "$classes" -d "$work/classes" \
  "$work/src/com/vylo/vm/VMThread.java"
"$@" "$layoutgen" "$work/renamed/generated/java_layout.h" "$work/classes"
if out=$(compile "$work/renamed"); then
  echo "thread_layout.h compiled against a VMThread without savedTop"
  exit 1
fi
echo "$out" | grep -m1 "savedTop"
