#!/usr/bin/env bash
# Runs the ZipStreams program with its dump on and has the host JVM check
# the deflate streams and CRCs it printed (skipped, status 77, without a
# JDK).
#   zip_host_check.sh <ZipHostCheck.java> <emulator and runner...>
set -euo pipefail
checker=${1:?usage: zip_host_check.sh <ZipHostCheck.java> <runner...>}
shift
command -v java >/dev/null || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=ZipStreams -DZipStreams.dump=1 > "$home/output.txt"
java "$checker" < "$home/output.txt"
