#!/usr/bin/env bash
# The registry decoder over the registry programs' fixture files: a
# handwritten registry with folders, escapes and a command entry, and two
# damaged files it must refuse with a line saying why. Compares the
# transcript with selector_decode.expected.
#   selector_decode_check.sh FIXTURES_OF_SelectorFiles FIXTURES_OF_SelectorDamage
here=$(cd "$(dirname "$0")" && pwd)
transcript=$(
  for file in "$1/handwritten.utf" "$2/truncated.utf" "$2/bad-utf8.utf" "$2/absent.utf"; do
    echo "== $(basename "$file")"
    "$here/selector_decode.py" "$file" 2>&1 | sed "s|$(dirname "$file")/||"
    echo "(status ${PIPESTATUS[0]})"
  done
)
if [ "$transcript" != "$(cat "$here/selector_decode.expected")" ]; then
  diff <(echo "$transcript") "$here/selector_decode.expected"
  exit 1
fi
