#!/usr/bin/env bash
# The manager's install from a file over a storage card "Storage Card"
# holding game.jad with its game.jar (nested folders), TOOL.JAR (a
# 2049-byte archive), nosize.jad (no "MIDlet-Jar-Size"), a hidden .x.jad,
# a.jar in a folder of 65 characters, "a;b.jad" and a link loop: the list
# offers TOOL, game and nosize; the details of TOOL (3K) and of nosize
# (null); deleteAll asked about and refused, then confirmed: the three
# listed files go, and a new scan lists game.jar, left behind. Before
# that, game.jad is installed with its JAR from its folder. A home
# without a card shows the error that nothing was found. The screens and
# the card's files are compared with manager_fileinstall.expected, the
# list and the details of TOOL with FIXTURES/list.png and
# FIXTURES/details.png pixel for pixel. Exits 77 (skipped) without
# ImageMagick.
#   manager_fileinstall.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
source "$here/manager_lib.sh"

# The card folder "Storage Card" of the home, listed in its registry.
card_home() {
  fresh_home
  card="$home/files/Storage Card"
  mkdir -p "$card"
  printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=Storage Card\n' >"$home/registry"
}
card_files() { (cd "$card" && find . -mindepth 1 \( -type f -o -type l \) | sort | sed 's|^\./|  |'); }

# From the manager's list: Menu, Settings, Install file.
install_file=('key soft2' idle 'key down' 'key select' idle 'key down' 'key select' idle)
# On the file list: Menu, Info.
info=('key soft2' idle 'key down' 'key select' idle)
transcript=$(
  card_home
  folder "Storage Card/games/arcade"
  # The URL's server is not there: the JAR comes from the descriptor's folder.
  jad_with_url game.jad http://127.0.0.1:9/gone/game.jar
  put Two.jar
  mv "$pre/Two.jar" "$pre/game.jar"
  "$here/make_tool_jar.py" "$card/TOOL.JAR" 2049
  sed '/^MIDlet-Jar-Size:/d' "$suites/Two.jad" >"$card/nosize.jad"
  cp "$suites/Two.jad" "$card/.x.jad"
  cp "$suites/Two.jad" "$card/a;b.jad"
  long=$(printf 'f%.0s' {1..65})
  mkdir "$card/$long"
  cp "$suites/Two.jar" "$card/$long/a.jar"
  ln -s .. "$card/games/loop"
  echo "# the card"
  card_files | sed "s|$long|(65 characters)|"
  echo "# game installed: its information, the folder, the unsigned suite's question, not run now"
  play "${install_file[@]}" 'key down' 'key select' idle 'key soft1' idle 'key soft1' idle 'key soft1' idle \
    'key soft2' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched | uniq
  registry_suites
  echo "# details of TOOL and nosize; deleteAll refused, then confirmed"
  play "${install_file[@]}" "shot $home/list.png" "${info[@]}" "shot $home/details.png" 'key soft1' idle \
    'key down' 'key down' "${info[@]}" 'key soft1' idle 'key soft1' idle 'key soft2' idle 'key soft1' idle \
    'key soft1' idle 'key soft2' idle 'key down' 'key down' 'key select' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
  echo "# the card afterwards"
  card_files | sed "s|$long|(65 characters)|"
  for shot in list details; do
    differing=$(compare -metric AE "$fixtures/$shot.png" "$home/$shot.png" null: 2>&1)
    [ "$differing" = 0 ] || echo "$shot.png differs from the golden in ${differing:-every} pixels"
    [ -n "${FILE_INSTALL_KEEP:-}" ] && cp "$home/$shot.png" "$FILE_INSTALL_KEEP/"
  done
  echo "# no card"
  fresh_home
  play "${install_file[@]}" 'key soft1' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched
)
check_transcript "$here/manager_fileinstall.expected" "$transcript"
