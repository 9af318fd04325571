#!/usr/bin/env bash
# The ZIP fixtures' member files must be what the host's unzip makes of
# every member of every archive (skipped, status 77, without unzip).
set -euo pipefail
fixtures=${1:?usage: zip_fixtures_check.sh <fixtures/zip>}
command -v unzip >/dev/null || exit 77
checked=0
for archive in "$fixtures"/*.jar "$fixtures"/*.zip; do
  while read -r name; do
    case "$name" in */) continue ;; esac
    if ! unzip -p "$archive" "$name" | cmp -s - "$fixtures/members/$name"; then
      echo "$(basename "$archive"): $name differs from members/$name"
      exit 1
    fi
    checked=$((checked + 1))
  done < <(unzip -Z1 "$archive")
done
echo "$checked members agree with unzip"
