#!/usr/bin/env bash
# The permission form of an unsigned MIDP 1.0 suite (Asker, domain "tckma")
# under test policies, in fresh homes, its shots equal to the goldens in
# FIXTURES.
# - A policy giving each group another state: only yes always, only no,
#   only asking (a popup of one element), yes always or asking, no answer
#   at all, mandatory ('M') and excluded ('X'): lines for all but the
#   popups.
# - A policy offering yes always or asking for the four groups the
#   exclusion rules name: Network access set to "Always allowed" is taken;
#   Automatic start then is refused (an error alert, the popup back on
#   "Ask first"); Recording is taken with a warning; the save stores it.
# - Stored group modes 'X' (excluded) and 'M' (mandatory): lines.
# The transcript equals settings_policy.expected.
#   settings_policy.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
source "$here/manager_lib.sh"
source "$here/settings_lib.sh"

# policy LINE...: the home's "policy.utf" (in File.basedir, the security root).
policy() {
  "$here/policy_file.py" "$base/policy.utf" "$@"
}

# stored_group_modes CHARS: Asker's entry in selector.utf gets
# fg_permissions=CHARS, as a save of the settings would write them.
stored_group_modes() {
  python3 - "$base/selector.utf" "$1" <<'PY'
import struct, sys
path, chars = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    data = f.read()
text = data[2:].decode("utf-8")
head, tail = text.split("suite=Asker,", 1)
text = head + "suite=Asker, fg_permissions=" + chars + "," + tail
body = text.encode("utf-8")
with open(path, "wb") as f:
    f.write(struct.pack(">H", len(body)) + body)
PY
}

transcript=$(
  echo "# a state per group"
  fresh_home
  run -install "file://$suites/Asker.jad" -force | grep -v 'platform request'
  policy "A(A):tckma" '\tAppAutoInvocation' "N(N):tckma" '\tLocalConnectivity' "Oo(O):tckma" '\tMessaging' \
    "AO(O):tckma" '\tMultimediaRecording' "(N):tckma" '\tNetAccess' "M:tckma" '\tReadUserDataAccess' \
    "X:tckma" '\tWriteUserDataAccess'
  play "${open_settings[@]}" "shot $home/states.png" "$unchanged_cancel" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  shots_equal states

  echo "# the exclusion rules"
  fresh_home
  run -install "file://$suites/Asker.jad" -force | grep -v 'platform request'
  policy "AOo(O):tckma" '\tAppAutoInvocation' '\tNetAccess' '\tMultimediaRecording' '\tLocalConnectivity'
  network=('key down' idle 'key down' idle 'key down' idle 'key down' idle)
  automatic=('key down' idle)
  # After an alert the form comes back focused on its first item.
  recording=('key down' idle 'key down' idle)
  play "${open_settings[@]}" "${network[@]}" "${pick_previous[@]}" "${automatic[@]}" "${pick_previous[@]}" \
    "shot $home/refused.png" 'key soft1' idle "shot $home/restored.png" "${recording[@]}" "${pick_previous[@]}" \
    "shot $home/warned.png" 'key soft1' idle "shot $home/kept.png" "$save" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  registry | grep 'suite=Asker'
  shots_equal refused restored warned kept

  echo "# stored modes X and M"
  fresh_home
  run -install "file://$suites/Asker.jad" -force | grep -v 'platform request'
  stored_group_modes XMDDDDD
  play "${open_settings[@]}" "$unchanged_cancel" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
)
check_transcript "$here/settings_policy.expected" "$transcript"
