#!/usr/bin/env sh
# Writes the host JVM's results of the translator cases to $2 (classes in $1).
# Without a JDK that can run a source file nothing is written and the
# translator's case test skips itself.
if java -cp "$1" "$(dirname "$0")/Reference.java" > "$2.tmp"; then
  mv "$2.tmp" "$2"
else
  rm -f "$2.tmp" "$2"
  echo "reference.sh: no JDK to run the translator cases; they are skipped" >&2
fi
