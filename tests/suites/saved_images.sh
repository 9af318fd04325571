#!/usr/bin/env bash
# Saved code images at -run: the image an install wrote is used without a
# word; an image that is missing, damaged (one byte flipped), made by
# another build, changed in its code behind a matching CRC, made for another
# suite with a class of the same name (Impostor's TwinMain), or sealed under
# another home's key is refused with its reason, the suite starts all the
# same, compiled again from its archive, and its image is written again, so
# the next run uses it silently. The image key lies in the home, outside
# "files", mode 0600. An emptied repacked archive ends the run with one line
# saying so. A suite whose method is larger than a code page (Cases) hears
# at its install that its image holds no code, and its runs say nothing of
# it. Compares the transcript with saved_images.expected.
#   saved_images.sh SUITES VYLO EMULATOR...
here=$(cd "$(dirname "$0")" && pwd)
suites=$(cd "$1" && pwd) vylo=$2
shift 2
emulator=("$@")
source "$here/lib.sh"

# -run s0_ twice: the first after the change, the second shows the image it
# wrote again is used.
run_twice() {
  echo "# $1"
  run -run s0_
  run -run s0_
}

transcript=$(
  fresh_home
  other_home=$home
  run -install "file://$suites/Twin.jad" -force
  other_image=$base/s0_.obj
  fresh_home
  run -install "file://$suites/Twin.jad" -force
  run -install "file://$suites/Impostor.jad" -force
  echo "image key: $(stat -c '%a %s' "$home/image.key"), keys under files: $(find "$home/files" -name '*key*' | wc -l)"
  echo "# the image of the install"
  run -run s0_
  rm "$base/s0_.obj"
  run_twice "no image"
  "$here/image_tamper.py" flip "$base/s0_.obj"
  run_twice "one byte flipped"
  "$here/image_tamper.py" build "$base/s0_.obj"
  run_twice "made by another build"
  "$here/image_tamper.py" code "$base/s0_.obj"
  run_twice "a code word changed, its CRC made to match"
  cp "$base/s1_.obj" "$base/s0_.obj"
  run_twice "the image of Impostor, whose TwinMain is another class of the same name"
  cp "$other_image" "$base/s0_.obj"
  run_twice "the image of the same suite sealed under another home's key"
  echo "# the repacked archive emptied"
  : >"$base/s0_.jah"
  run -run s0_
  echo "# a method larger than a code page: said at the install alone"
  fresh_home
  run -install "file://$suites/Cases.jad" -force
  run -run s0_
  run -run s0_
)
check_transcript "$here/saved_images.expected" "$transcript"
