#!/usr/bin/env bash
# Fails when an #include crosses the layers the wrong way:
#   platform/  includes only platform/
#   layout/    the object and thread layouts: only layout/ and the Java layouts
#   classes/   includes classes/, platform/ and the object layout; never vm/
#   compiler/  never host/ or native/; of the kernel only its layout headers
#              and the kernel-entry and natives tables;
#              stages: classfile/ none, verify/ classfile/, codestore/ only
#              arm/arm_encoding.h, arm/ codestore/; pipeline/ every stage;
#              no stage includes romgen/
#   vm/        never compiler/ or host/; of the generated headers the ROM
#              layout and the Java layouts
# Usage: check_layers.sh [source root]
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

# (thread_layout.h is not one: it reads the header the layout pass writes.)
layout='layout/object_layout\.h|vm/(compiled_frame|known_classes)\.h|vm/kernel_entries\.(h|def)|vm/natives\.def'
failed=0

# rule <folder> <allowed include pattern>: every quoted include with a folder must match.
rule() {
  local folder=$1 allowed=$2 file line target
  while IFS=: read -r file line target; do
    target=${target#*\"}
    target=${target%%\"*}
    case $target in */*) ;; *) continue ;; esac
    if ! [[ $target =~ ^($allowed)$ ]]; then
      echo "$file:$line: includes $target"
      failed=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.h' --include='*.cpp' --include='*.S' --include='*.def')
}

rule platform 'platform/.*'
rule layout "layout/.*|generated/java_layout\.h"
rule classes "classes/.*|platform/.*|layout/object_layout\.h"
rule compiler/classfile "compiler/classfile/.*|classes/.*|$layout"
rule compiler/verify "compiler/(classfile|verify)/.*|classes/.*|$layout"
rule compiler/codestore "compiler/codestore/.*|compiler/arm/arm_encoding\.h|classes/.*|$layout"
rule compiler/arm "compiler/(arm|codestore)/.*|classes/.*|$layout"
rule compiler/translate "compiler/(classfile|verify|codestore|arm|translate)/.*|classes/.*|$layout"
rule compiler/pipeline "compiler/(classfile|verify|translate|codestore|arm|pipeline)/.*|classes/.*|$layout"
rule compiler/romgen "compiler/.*|classes/.*|$layout"
rule vm "vm/.*|layout/.*|classes/.*|platform/.*|generated/(rom_layout|java_layout)\.h"

if [ -n "$(find native -maxdepth 1 -type f ! -name CMakeLists.txt)" ]; then
  echo "native/: every file belongs in the folder of its area"
  failed=1
fi
if [ -n "$(find compiler -maxdepth 1 -name '*.cpp' -o -maxdepth 1 -name '*.h')" ]; then
  echo "compiler/: sources belong in a stage folder"
  failed=1
fi
exit $failed
