#!/usr/bin/env bash
# The preinstaller over folders of the packed test suites, each case in a
# fresh home: "-preinstall \pre\" installs the descriptors of
# "$home/files/pre" without a question, the last listed first; "-manage"
# shows the manager's list afterwards. Every run prints the manager's
# screens and its platform requests 1, 3 and 14. Compares the transcript
# with preinstall.expected.
#   preinstall.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"

# cancel.script: Back, again and again until the progress form takes it
# (for over three minutes: a loaded machine can take more than one to start
# the VM and show the form; the run ends as soon as the form takes it). Each
# suite's compile steps pause, so the batch cannot end before the form's
# thread has had a chance to take a Back, however slow the machine.
cancel_script="$homes/cancel.script"
for _ in $(seq 10000); do printf 'key soft1\nwait 20\n'; done >"$cancel_script"

case_archives_alone() {
  echo "# archives alone: nothing installed, the list shown"
  fresh_home
  folder pre
  put Two.jar Keeper.jar
  VYLO_INPUT_SCRIPT="$here/leave.script" watched -preinstall '\pre\' -manage
  marker
  registry
}

case_two_descriptors() {
  echo "# two descriptors: the last listed installed first"
  fresh_home
  folder pre
  put Two.jad Two.jar Keeper.jad Keeper.jar
  watched -preinstall '\pre\'
  install_order
  registry_suites
  marker
  echo "# the same folder again: the first listed is installed, the batch is skipped"
  VYLO_INPUT_SCRIPT="$here/leave.script" watched -preinstall '\pre\' -manage
}

case_http_url() {
  echo "# an http URL whose archive lies beside the descriptor"
  fresh_home
  folder pre
  jad_with_url App.jad http://host/x/app.jar
  cp "$suites/Two.jar" "$pre/app.jar"
  watched -preinstall '\pre\'
  registry
  run -list
}

case_blank_name() {
  echo "# an archive whose name has a blank"
  fresh_home
  folder pre
  jad_with_url App.jad 'http://host/x/my app.jar'
  cp "$suites/Two.jar" "$pre/my app.jar"
  watched -preinstall '\pre\'
  registry
}

case_without_archive() {
  echo "# the same without the archive, after a suite that installs"
  fresh_home
  folder pre
  put Once.jad Once.jar
  # A closed loopback port fails at once; a host name to look up could keep
  # the run waiting while the script's idle already passed.
  failing_after Once.jad http://127.0.0.1:9/x/app.jar
  VYLO_INPUT_SCRIPT="$here/dismiss.script" watched -preinstall '\pre\'
  registry
  marker
}

case_earlier_batch() {
  echo "# a suite of an earlier batch is removed, with -dontdelete kept"
  for option in "" -dontdelete; do
    fresh_home
    folder pre1
    put Once.jad Once.jar
    watched -preinstall '\pre1\'
    folder pre2
    put Two.jad Two.jar
    watched -preinstall '\pre2\' $option
    registry
  done
}

case_odd_urls() {
  echo "# last parts of MIDlet-Jar-URL that are no plain file name: never a file beside the descriptor"
  for url in 'http://host/x/..' 'http://host/x/..\secret.jar'; do
    fresh_home
    folder pre
    jad_with_url Two.jad "$url"
    cp "$suites/Two.jar" "$home/files/secret.jar"
    echo "MIDlet-Jar-URL: $url"
    VYLO_INPUT_SCRIPT="$here/dismiss.script" watched -preinstall '\pre\'
    registry
  done
  echo "# a relative URL is the installer's: resolved against the descriptor"
  fresh_home
  folder pre
  jad_with_url Two.jad ../x.jar
  VYLO_INPUT_SCRIPT="$here/dismiss.script" watched -preinstall '\pre\'
}

case_missing_folder() {
  echo "# a folder that is not there: the error, then the list with -manage"
  fresh_home
  VYLO_INPUT_SCRIPT="$here/dismiss.script" watched -preinstall '\missing\'
  VYLO_INPUT_SCRIPT="$here/manager_alert.script" watched -preinstall '\missing\' -manage
  marker
}

case_cancelled() {
  echo "# Back on the progress form cancels the batch"
  fresh_home
  folder pre
  "$here/suite_copies.py" "$suites" "$pre" 5
  VYLO_INPUT_SCRIPT="$cancel_script" watched -Dcom.vylo.ams.compilePause=1500 -preinstall '\pre\' |
    grep -v "^vylo: input script .*: stopped$"
  marker
}

# Each case has homes of its own: all at once.
transcript=$(together case_archives_alone case_two_descriptors case_http_url case_blank_name case_without_archive \
  case_earlier_batch case_odd_urls case_missing_folder case_cancelled)
check_transcript "$here/preinstall.expected" "$transcript"
