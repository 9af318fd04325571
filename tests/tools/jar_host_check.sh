#!/usr/bin/env bash
# Runs the JarArchives program with its dump on over the archives in
# <home>/files and compares its listing with the host JVM's ZipFile
# (skipped, status 77, without a JDK).
#   jar_host_check.sh <JarListing.java> <home> <emulator and runner...>
set -euo pipefail
lister=${1:?usage: jar_host_check.sh <JarListing.java> <home> <runner...>}
template=${2:?}
shift 2
command -v java >/dev/null || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp -r "$template/." "$home/"
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=JarArchives -DJarArchives.dump=1 > "$home/vylo.txt"
java "$lister" "$template/files/app.jar" "$template/files/app-stored.zip" "$template/files/by-jar.jar" > "$home/host.txt"
diff "$home/host.txt" "$home/vylo.txt"
echo "$(grep -c ' method ' "$home/vylo.txt") entries agree with the host JVM's ZipFile"
