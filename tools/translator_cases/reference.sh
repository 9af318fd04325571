#!/usr/bin/env sh
# Writes the host JVM's results of the translator cases to $2 (classes in $1).
set -e
java -cp "$1" "$(dirname "$0")/Reference.java" > "$2.tmp"
mv "$2.tmp" "$2"
