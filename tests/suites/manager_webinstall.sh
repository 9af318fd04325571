#!/usr/bin/env bash
# Web installs, each case in a fresh home, against the loopback server
# tests/java-programs/http/install_server.py serving the packed suites and
# the pages of FIXTURES (index.html, games/index.html, more.html,
# empty.html): the browser's list of a page, a page link followed and
# Back, a descriptor installed from the list, a page with a 1 MB href and
# 100,000 links, the error alerts, a cancelled load (End then ends the run
# at once), the browser opened for a suite URL answered as "text/html", an
# XHTML page or a WML deck (End leaves it and the run); the install
# locations list (built-ins from properties, a location opened, the
# server's root with relative links, new, edit, copy, delete, ","
# refused), its file, a kill during its save and a save past 64 KB
# refused. Compares the transcript with manager_webinstall.expected and
# the shots with FIXTURES/*.png pixel for pixel (skipped, exit 77, without
# ImageMagick).
#   manager_webinstall.sh FIXTURES SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) vylo=$3
shift 3
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
server="$here/../java-programs/http/install_server.py"
if [ -z "${INSTALL_SERVER_PORT:-}" ]; then
  HTTP_SUITE_FILES="$suites:$fixtures" python3 "$server" "$0" "$fixtures" "$suites" "$vylo" "${emulator[@]}"
  exit
fi
source "$here/lib.sh"
source "$here/manager_lib.sh"
url="http://127.0.0.1:$INSTALL_SERVER_PORT"
shots="$homes/shots"
mkdir -p "$shots"

# browsing URL ARGS...: "-ginstall URL" watched, the port masked.
browsing() {
  VYLO_INPUT_SCRIPT=$script watched "${@:2}" -ginstall "$1" | grep -v -e 'platform request 1 ' -e 'input script .*: stopped' |
    sed "s/$INSTALL_SERVER_PORT/PORT/g"
}

# listed_once: a list's entries each shown once, with "(N times)" after
# an entry that repeats; the console's marks inside a long line dropped.
listed_once() {
  sed 's/\(.\)\[JAVA\]/\1/g' | awk -F' [|] ' '/^\[JAVA\]screen List / && NF > 1 {
    head = $1; sub(/: .*/, ": ", head); $1 = substr($1, length(head) + 1)
    n = 0; for (i = 1; i <= NF; i++) { if (!($i in times)) order[++n] = $i; times[$i]++ }
    line = head
    for (i = 1; i <= n; i++) line = line (i > 1 ? " | " : "") order[i] (times[order[i]] > 1 ? " (" times[order[i]] " times)" : "")
    print line; delete times; delete order; next } { print }'
}

# The locations list from the manager's list: Menu, Settings, Install locations.
open_locations=('key soft2' idle 'key down' 'key select' idle 'key down' 'key down' 'key select' idle)
# menu_item N: the N-th command of the menu over a screen.
menu_item() {
  local i
  printf '%s\n' 'key soft2' idle
  for ((i = 1; i < $1; i++)); do echo 'key down'; done
  printf '%s\n' 'key select' idle
}
# written: stdin as inst_loc.utf (ASCII, so writeUTF's bytes are its
# length and the text), kept as "$home.old" too.
written() {
  mkdir -p "$base"
  python3 -c 'import sys
text = sys.stdin.read().encode("ascii")
sys.stdout.buffer.write(len(text).to_bytes(2, "big") + text)' >"$base/inst_loc.utf"
  cp "$base/inst_loc.utf" "$home.old"
}
# The locations file: its length word checked, its text (port masked).
location_file() {
  python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
print("inst_loc.utf: length", "right" if int.from_bytes(data[:2], "big") == len(data) - 2 else "wrong")
print(data[2:].decode("ascii"), end="")' "$base/inst_loc.utf" | sed "s/$INSTALL_SERVER_PORT/PORT/g"
}
old_file() {
  if cmp -s "$base/inst_loc.utf" "$home.old"; then echo "inst_loc.utf: the old one"; else echo "inst_loc.utf: changed"; fi
}

case_games_page() {
  echo "# the games page: its links; More games followed and Back; Two installed from the list"
  fresh_home
  play "shot $shots/links.png" 'key down' 'key select' idle 'key soft1' idle \
    'key select' idle 'key soft1' idle 'key soft1' idle 'key soft1' idle 'key soft2' idle 'key end' idle 'key end'
  browsing "$url/plain/games/"
  registry
  suite_files=$(cd "$base" && ls | grep -c '^s[0-9]*_')
  echo "suite files: $([ "$suite_files" -gt 0 ] && echo present || echo none)"
}

case_huge_page() {
  echo "# a 1 MB href and 100,000 links: the href skipped, the first 1000 links listed"
  fresh_home
  play 'key end' idle 'key end'
  browsing "$url/huge.html" | listed_once
}

case_error_alerts() {
  echo "# a page without links, a closed port: the error alerts"
  fresh_home
  play 'key soft1' idle 'key end'
  browsing "$url/plain/games/empty.html"
  play 'key soft1' idle 'key end'
  browsing "http://127.0.0.1:1/games/index.html"
}

case_stalled_page() {
  echo "# a page that never comes: cancelled, and no later alert"
  fresh_home
  # No idle before the cancel: idle waits for the network call, which is the stalled one.
  printf '%s\n' 'wait 5000' 'key soft1' idle 'wait 3000' idle 'key end' idle 'key end' >"$script"
  browsing "$url/stall/index.html"
}

case_html_suite_url() {
  echo "# a suite URL answered as text/html opens the browser on it"
  fresh_home
  play 'key end' idle 'key end'
  browsing "$url/html/games/more.html.jad"
}

case_page_types() {
  echo "# suite URLs answered as an XHTML page (with a charset) and as a WML deck open the browser too"
  fresh_home
  play 'key end' idle 'key end'
  browsing "$url/xhtml/games/more.html.jad"
  play 'key end' idle 'key end'
  browsing "$url/wml/games/more.html.jad"
}

case_locations() {
  echo "# install locations: two built-ins from the properties, the third the default; new, edit, copy,"
  echo "# delete; a \",\" refused"
  fresh_home
  play "${open_locations[@]}" "shot $shots/locations.png" 'key soft1' idle "$(typed Mine)" 'key down' idle "$(typed 127.0.0.1/x/)" idle \
    'key soft1' idle 'key down' 'key down' 'key down' "$(menu_item 2)" "$(typed 2)" 'key soft1' idle \
    'key down' 'key down' 'key down' "$(menu_item 3)" 'key soft1' idle "$(menu_item 4)" 'key soft1' idle \
    'key soft1' idle "$(typed A,B)" 'key soft1' idle 'key end' idle 'key end' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched -Dvylo.install-location.1.name=Games -Dvylo.install-location.1.url="$url/plain/games/" \
    -Dvylo.install-location.2.name=Empty -Dvylo.install-location.2.url="$url/plain/games/empty.html" |
    grep -v -e 'platform request 1 ' -e 'input script .*: stopped' | sed "s/$INSTALL_SERVER_PORT/PORT/g"
  location_file
}

case_location_opened() {
  echo "# a location opened: its page in the browser"
  fresh_home
  play "${open_locations[@]}" 'key select' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched -Dvylo.install-location.1.url="$url/plain/games/more.html" |
    grep -v -e 'platform request 1 ' -e 'input script .*: stopped' | sed "s/$INSTALL_SERVER_PORT/PORT/g"
}

case_root_location() {
  echo "# a location of the server's root, ending in \"/\": its relative links; a page link followed"
  fresh_home
  play "${open_locations[@]}" 'key select' idle 'key down' 'key select' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched -Dvylo.install-location.1.url="$url/" |
    grep -v -e 'platform request 1 ' -e 'input script .*: stopped' | sed "s/$INSTALL_SERVER_PORT/PORT/g"
}

case_killed_saving() {
  echo "# killed while saving (the test hook holds the temporary file open)"
  fresh_home
  echo "name=Old, url=http://127.0.0.1/old/" | written
  play "${open_locations[@]}" 'key soft1' idle "$(typed New)" 'key soft1' idle 'key end'
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_INPUT_SCRIPT=$script "${emulator[@]}" "$vylo" \
    -Dvylo.test.location-save-pause=60000 >"$home.out" 2>&1 &
  pid=$!
  for ((i = 0; i < 600; i++)); do grep -q "saving locations" "$home.out" && break; sleep 0.1; done
  grep "saving locations" "$home.out"
  kill -9 $pid
  wait $pid 2>/dev/null
  old_file
}

case_past_64k() {
  echo "# a copy of a 2000-character URL that takes the list past 64 KB: refused, the old list kept"
  fresh_home
  python3 -c 'for i in range(32): print("name=Long, url=http://127.0.0.1/" + "a" * 2000)' | written
  play "${open_locations[@]}" "$(menu_item 3)" 'key soft1' idle 'key end' idle 'key end' idle 'key end'
  VYLO_INPUT_SCRIPT=$script watched | grep -v -e 'platform request 1 ' -e 'input script .*: stopped' | listed_once
  old_file
}

# Each case has a home and an input script of its own: all at once, their
# page loads and waits overlapping.
transcript=$(together case_games_page case_huge_page case_error_alerts case_stalled_page case_html_suite_url \
  case_page_types case_locations case_location_opened case_root_location case_killed_saving case_past_64k)
status=0
check_transcript "$here/manager_webinstall.expected" "$transcript" || status=1
goldens_differ "$fixtures" "$shots" "${MANAGER_WEBINSTALL_KEEP:-}" links locations || status=1
exit $status
