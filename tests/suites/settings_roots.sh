#!/usr/bin/env bash
# The trusted roots form, in a fresh home holding three roots of the
# "trusted" domain (Alpha, Beta, Gamma Roots), an operator root and Asker
# signed under each trusted root, all made now by openssl
# (tests/tools/make_settings_roots.py); shots equal to the goldens in
# FIXTURES.
# - Asker signed under Alpha installs trusted: its permission form.
# - Alpha switched off and confirmed, Beta switched off and rejected, Gamma
#   switched off then on again, saved: "certs.dat" (read by certs_decode.py)
#   holds false for Alpha, true for Beta, nothing for Gamma; the next start
#   shows Alpha and Beta off. Gamma switched off there, then Cancel:
#   "certs.dat" stays byte for byte.
# - Asker signed under Alpha or Beta no longer installs (an unknown
#   issuer); signed under Gamma it does.
# - A "certs.dat" that cannot be written (made immutable when run as root):
#   the save shows an error and the form stays with its choices. Where no
#   file can be made unwritable the case is left out, and said so.
# The transcript equals settings_roots.expected.
#   settings_roots.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
source "$here/manager_lib.sh"
source "$here/settings_lib.sh"

fresh_home
"$here/../tools/make_settings_roots.py" "$home" "$suites/Asker.jad" "$suites/Asker.jar"
made=$?
[ $made = 0 ] || { echo "the roots and signed suites were not made (status $made)"; exit $made; }
signed=$home/files/signed
certs=$base/certs.dat
# A file root may write however its mode reads: it is made immutable then.
locked() {
  if [ "$(id -u)" = 0 ]; then chattr "$1i" "$certs"; else chmod "$([ "$1" = + ] && echo a-w || echo u+w)" "$certs"; fi
}
trap 'locked - 2>/dev/null; rm -rf "$homes"' EXIT
# Whether a file can be made unwritable here (immutable needs a file
# system that keeps the flag); without it that case is left out.
lockable() {
  local certs=$homes/probe
  : >"$certs" && locked + 2>/dev/null && ! (echo x >>"$certs") 2>/dev/null
  local answer=$?
  locked - 2>/dev/null
  return $answer
}
# The menu's Certificates command, from the list.
open_roots=('key soft2' idle 'key down' idle 'key down' idle 'key down' idle 'key down' idle 'key select' idle)
# After an alert the form comes back focused on its first root.
second=('key down' idle)
third=('key down' idle 'key down' idle)
toggle=('key select' idle)
yes='key soft1' no='key soft2' done='key soft1' cancel='key soft2'
flags() {
  echo "certs.dat:"
  "$here/certs_decode.py" "$certs" "$signed/hashes.txt" | sed 's/^/  /'
}

transcript=$(
  run -install "file://$signed/alpha.jad" -force | grep -v 'platform request' | masked
  play "${open_settings[@]}" "shot $home/trusted.png" "$unchanged_cancel" idle \
    "${open_roots[@]}" "shot $home/roots.png" "${toggle[@]}" "shot $home/switch_off.png" "$yes" idle \
    "${second[@]}" "${toggle[@]}" "$no" idle \
    "${third[@]}" "${toggle[@]}" "$yes" idle "${third[@]}" "${toggle[@]}" "shot $home/switch_on.png" "$done" idle \
    "shot $home/changed.png" "$save" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  flags
  echo "# the next start; Gamma switched off, then Cancel"
  cp "$certs" "$homes/certs.saved"
  play "${open_roots[@]}" "shot $home/reopened.png" "${third[@]}" "${toggle[@]}" "$yes" idle "$cancel" idle \
    "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  cmp -s "$certs" "$homes/certs.saved" && echo "certs.dat: as saved"
  for root in alpha beta gamma; do
    run -install "file://$signed/$root.jad" -force | grep -v 'platform request'
  done
  registry | grep 'suite=Asker' | sed 's/rootCertHash=[^,]*/rootCertHash=*/'
  lockable || exit 0
  echo "# certs.dat cannot be written"
  locked +
  play "${open_roots[@]}" "${third[@]}" "${toggle[@]}" "$yes" idle "$save" idle "$done" idle \
    "shot $home/unsaved.png" "$cancel" idle "${leave[@]}"
  VYLO_INPUT_SCRIPT=$script watched
  locked -
  cmp -s "$certs" "$homes/certs.saved" && echo "certs.dat: as saved"
)
shots_equal trusted roots switch_off switch_on changed reopened
lockable && shots_equal unsaved
expected=$here/settings_roots.expected
if ! lockable; then
  echo "certs.dat cannot be made unwritable here: that case is left out"
  sed '/^# certs.dat cannot be written$/,$d' "$expected" >"$homes/expected"
  expected=$homes/expected
fi
check_transcript "$expected" "$transcript"
