#!/usr/bin/env bash
# Builds the archives the JAR reader's programs open into <home>/files:
# app.jar by the host's jar (deflated members, jar's own manifest),
# app-stored.zip by zip -0 (stored members, a lower-case manifest, an
# archive comment), both of the same member files, which are copied to
# files/members as they went in; and by-jar.jar, whose bytes never change.
#   make_jar_fixtures.sh <fixtures/jar> <fixtures/zip> <home>
set -euo pipefail
export LC_ALL=C.UTF-8  # member names are UTF-8
jar_fixtures=${1:?usage: make_jar_fixtures.sh <fixtures/jar> <fixtures/zip> <home>}
zip_fixtures=${2:?}
home=${3:?}
files="$home/files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$files"
mkdir -p "$files" "$work/members"
cp -r "$jar_fixtures/app/." "$zip_fixtures/members/text" "$zip_fixtures/members/data" "$work/members/"
jar --create --file "$files/app.jar" --manifest "$jar_fixtures/manifest.txt" -C "$work/members" .
mkdir "$work/members/meta-inf"
cp "$jar_fixtures/manifest.txt" "$work/members/meta-inf/manifest.mf"
(cd "$work/members" && zip -q -r -X -0 "$files/app-stored.zip" . \
  && echo "Board Game, stored by zip" | zip -q -z "$files/app-stored.zip")
cp -r "$work/members" "$files/members"
# The damage tables depend on this archive's layout.
cp "$zip_fixtures/by-jar.jar" "$files/"
