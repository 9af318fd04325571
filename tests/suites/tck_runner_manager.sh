#!/usr/bin/env bash
# The manager's "TCK Runner" command, offered while the registry holds
# enabletckrunner=Y, in fresh homes of the test image:
# - chosen from the menu with a domain to prompt for: the prompt form, its
#   "Choose url:" list and the "Add url:" form, where the harness URL is
#   typed in; Start then runs both suites as a start by property does, and
#   the typed URL is kept in tckrunner.txt;
# - "Remove TCK Runner From Menu" clears the registry flag: the manager's
#   next menu lacks the command;
# - the image without the test runner offers no command for the flag.
# Each shot equals its golden in FIXTURES pixel for pixel. Exits 77
# (skipped) without ImageMagick.
#   tck_runner_manager.sh FIXTURES SUITES HARNESS VYLO VYLO_WITHOUT_RUNNER EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$1" && pwd) suites=$(cd "$2" && pwd) harness_tool=$3 vylo=$4 vylo_without=$5
shift 5
emulator=("$@")
command -v compare >/dev/null || { echo "skipped: no compare (tools/setup.sh installs it)"; exit 77; }
source "$here/lib.sh"
source "$here/tck_lib.sh"
source "$here/manager_lib.sh"

# A fresh home whose registry holds no suite and the flag (a modified-UTF-8
# string: two bytes of length, then the text).
home_with_flag() {
  fresh_home
  mkdir -p "$base"
  printf '\000\035nextroot=1\nenabletckrunner=Y\n' >"$base/selector.utf"
}

# Input lines: the menu of the screen shown opened.
open_menu() { printf '%s\n' 'key soft2' idle; }
# Input lines: the manager's menu, shot as NAME.png.
menu_shot() { open_menu; echo "shot $home/$1.png"; }
# Input lines: the last entry of the open menu (the up key wraps to it), chosen.
last_entry() { printf '%s\n' 'key up' idle 'key select' idle; }

# shots NAME...: whether each shot equals its golden.
shots() {
  local shot differing
  for shot; do
    differing=$(compare -metric AE "$fixtures/$shot.png" "$home/$shot.png" null: 2>&1)
    if [ "$differing" = 0 ]; then
      echo "$shot.png: as the golden"
    else
      echo "$shot.png differs from the golden in ${differing:-every} pixels"
      [ -n "${TCK_RUNNER_KEEP:-}" ] && cp "$home/$shot.png" "$TCK_RUNNER_KEEP/"
    fi
  done
}

# A run that ends by closing the window (its status and console are not
# the point): the shots it took are.
closed_run() {
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=60000 VYLO_INPUT_SCRIPT="$script" \
    timeout -k 30 120 "${emulator[@]}" "$@" >"$home.out" 2>&1
}

case_prompt() {
  echo "== the manager's command, the prompt, a typed URL"
  home_with_flag
  start_harness "$suites/TckAlpha.jad" "$suites/TckBeta.jad"
  {
    echo idle
    menu_shot menu-with-runner
    last_entry
    echo "shot $home/prompt.png"
    # Set url, the second entry of the form's menu; then New.
    open_menu
    printf '%s\n' 'key down' idle 'key select' idle "shot $home/url-list.png"
    open_menu
    printf '%s\n' 'key select' idle "shot $home/add-url.png"
    # Clear, the URL typed, OK, Start.
    printf '%s\n' 'key soft2' idle
    typed "$url"
    printf '%s\n' idle 'key soft1' idle 'key soft1'
  } >"$script"
  VYLO_INPUT_SCRIPT="$script" run_long "$vylo" -DTCKRunnerMIDP.promptForDomain=manufacturer
  harness_report
  shots menu-with-runner prompt url-list add-url
  echo "tckrunner.txt:"
  sed -e "s|:$port/|:@PORT@/|g" -e 's/^/  /' "$base/tckrunner.txt"
  echo
  leftovers
}

case_remove() {
  echo "== Remove TCK Runner From Menu"
  home_with_flag
  # The command, then the prompt form's last entry.
  { echo idle; open_menu; last_entry; open_menu; last_entry; echo close; } >"$script"
  closed_run "$vylo" -DTCKRunnerMIDP.prompt=1
  registry
  { echo idle; menu_shot menu-without-runner; echo close; } >"$script"
  closed_run "$vylo"
  shots menu-without-runner
}

case_without_runner() {
  echo "== the image without the test runner, enabletckrunner=Y"
  home_with_flag
  { echo idle; menu_shot menu-without-runner; echo close; } >"$script"
  closed_run "$vylo_without"
  shots menu-without-runner
}

# The prompt case waits mostly for the runner's 2 s pauses: the others
# meanwhile.
transcript=$(together case_prompt case_remove case_without_runner)
check_transcript "$here/tck_runner_manager.expected" "$transcript"
