#!/usr/bin/env bash
# The permission settings of an unsigned suite (Asker, domain "tckma"), in
# fresh homes through the manager's menu, its shots equal to the goldens
# in FIXTURES. Asker prints what checkPermission answers for reading and
# writing files, then opens a file of the card root1 for reading.
# - The form with the kinds switch off and on; "Reading your data" set to
#   "Not allowed" and saved: selector.utf holds the new modes, the next
#   start's form shows them, and Asker's open is refused without a question.
# - Set back to "Ask first", then Cancel: the registry stays byte for byte.
#   Set back and saved: Asker's open asks again (the question's shot).
# - A registry a few bytes below its size limit: the save fails, an error
#   alert says so, and the entry keeps its modes in memory (the form shown
#   again) and on disk.
# - Settings of a MIDlet of a suite of three: the suite's form.
# The transcript equals settings_permissions.expected.
#   settings_permissions.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
source "$here/manager_lib.sh"
source "$here/settings_lib.sh"

transcript=$(
  fresh_home
  with_card
  run -install "file://$suites/Asker.jad" -force | grep -v 'platform request'
  play "${open_settings[@]}" "shot $home/plain.png" 'key select' idle "shot $home/kinds.png" 'key select' idle \
    "${to_reading[@]}" "${pick_next[@]}" "$save" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  registry | grep -A1 'suite=Asker'
  shots_equal plain kinds
  cp "$base/selector.utf" "$homes/saved.utf"
  echo "# after a restart; Ask first chosen again, then Cancel"
  play "${open_settings[@]}" "${to_reading[@]}" "${pick_previous[@]}" "$changed_cancel" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  cmp -s "$base/selector.utf" "$homes/saved.utf" && echo "selector.utf: as saved"
  run -run s0_ | grep -v 'platform request'
  echo "# Ask first saved"
  play "${open_settings[@]}" "${to_reading[@]}" "${pick_previous[@]}" "$save" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  registry | grep -A1 'suite=Asker'
  play "shot $home/asked.png" 'key soft2' idle 'key soft1'
  VYLO_INPUT_SCRIPT=$script run -run s0_ | grep -v 'platform request'
  shots_equal asked

  echo "# a registry near its size limit"
  fresh_home
  for suite in Asker Two; do run -install "file://$suites/$suite.jad" -force | grep -v 'platform request'; done
  # The file's text, less Two's name, plus a name of x's up to 4 bytes below the limit.
  size=$(($(stat -c %s "$base/selector.utf") - 2 - 3))
  "$here/selector_arrange.py" "$base/selector.utf" hidden:Two "name:Two=$(head -c $((65535 - 4 - size - 16)) /dev/zero | tr '\0' x)"
  cp "$base/selector.utf" "$homes/full.utf"
  play "${open_settings[@]}" "${to_reading[@]}" "${pick_next[@]}" "$save" idle 'key soft1' idle \
    "${open_settings[@]}" "$unchanged_cancel" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched | sed 's/suite registry of [0-9]* encoded bytes/suite registry of N encoded bytes/'
  cmp -s "$base/selector.utf" "$homes/full.utf" && echo "selector.utf: unchanged"

  echo "# a MIDlet stands for its suite"
  fresh_home
  run -install "file://$suites/Three.jad" -force | grep -v 'platform request'
  play 'key down' idle "${open_settings[@]}" "$unchanged_cancel" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
)
check_transcript "$here/settings_permissions.expected" "$transcript"
