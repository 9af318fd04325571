#!/usr/bin/env bash
# Closing the window ends the run with status 0, at whatever moment: at
# once on a first start, on the manager's list, and while a MIDlet's Canvas
# is shown. SIGINT and SIGTERM end it the same way, and then by the signal, while a MIDlet plays
# into the mixed WAV file or into a WAV file of its player: soxi reads the
# whole file, and its RIFF size agrees with its length. Compared with
# window_close.expected.
#   window_close.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"
source "$here/manager_lib.sh"

# signalled SIGNAL KIND: Looper installed and run with the audio output
# KIND (wavmix: the mixed file, wav: a file of each player); SIGNAL once
# sound has reached the file.
signalled() {
  local signal=$1 kind=$2 sink out pid i file="" status
  fresh_home
  sink="$home/sound" out="$home.out"
  mkdir -p "$sink"
  local setting="wav:$sink"
  [ "$kind" = wavmix ] && setting="wavmix:$sink/mix.wav"
  echo "\$ VYLO_AUDIO=$kind:... vylo -installrun file://@SUITES@/Looper.jad -force, then SIG$signal"
  VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_AUDIO="$setting" timeout -k 60 120 "${emulator[@]}" "$vylo" \
    -installrun "file://$suites/Looper.jad" -force >"$out" 2>&1 &
  pid=$!
  # Sound has been written once the file holds more than its header.
  for ((i = 0; i < 1200; i++)); do
    file=$(ls "$sink"/*.wav 2>/dev/null | head -n 1)
    [ -n "$file" ] && [ "$(stat -c %s "$file")" -gt 44 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  masked <"$out"
  echo "(status $status)"
  sound_file "$file"
}

# sound_file FILE: whether soxi reads every sample the file holds and its
# RIFF size is its length less 8, else its figures.
sound_file() {
  if [ ! -f "$1" ]; then
    echo "no sound file"
    return
  fi
  local length samples frame riff
  length=$(stat -c %s "$1")
  samples=$(soxi -s "$1" 2>/dev/null)
  frame=$(($(soxi -c "$1") * $(soxi -b "$1") / 8))
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  if [ "${samples:-0}" -gt 0 ] && [ $((44 + samples * frame)) = "$length" ] && [ "$riff" = $((length - 8)) ]; then
    echo "the sound file: soxi reads all its samples, its RIFF size is its length less 8"
  else
    echo "the sound file: $length bytes, soxi reads ${samples:-no} samples of $frame bytes, RIFF size $riff"
  fi
}

transcript=$(
  echo "# closed at once, first start"
  fresh_home
  printf '%s\n' close >"$script"
  VYLO_INPUT_SCRIPT=$script run
  echo "# closed on the manager's list, first start"
  fresh_home
  play close
  VYLO_INPUT_SCRIPT=$script watched
  echo "# closed while the demo's Keys canvas is shown"
  play 'key down' 'key down' 'key soft1' idle close
  VYLO_INPUT_SCRIPT=$script run
  together "signalled INT wavmix" "signalled TERM wav"
)
check_transcript "$here/window_close.expected" "$transcript"
