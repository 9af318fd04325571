#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test Vylo, and lays out
# the armel build sysroot. Quick when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sysroot="$here/build/sysroot"

host_tools=(arm-linux-gnueabi-g++ qemu-arm ecj cmake ninja)
host_pkgs=(g++-arm-linux-gnueabi binutils-arm-linux-gnueabi qemu-user ecj cmake ninja-build)
armel_pkgs=(zlib1g-dev libjpeg62-turbo-dev libjpeg62-turbo libgtest-dev)
# Host lookups use c-ares: the binary is static, so glibc's resolver is out of reach.
armel_pkgs+=(libc-ares-dev)
# The JAR reader's test archives are made at build time by jar and zip.
host_tools+=(jar zip)
host_pkgs+=(default-jdk-headless zip)
# The window system's screen shots are checked by ImageMagick's identify and compare.
host_tools+=(identify compare)
host_pkgs+=(imagemagick)
# The image decoders' tests make files with netpbm and cjpeg and check JPEGs against djpeg.
host_tools+=(pbmtowbmp cjpeg djpeg)
host_pkgs+=(netpbm libjpeg-turbo-progs)
# The X11 front end links libxcb and its companions statically; its tests run
# an Xvfb, grab the window with xwd, type with xdotool and compare with ImageMagick.
armel_pkgs+=(libxcb1-dev libxau-dev libxdmcp-dev libbsd-dev libmd-dev)
host_tools+=(Xvfb xwd xdotool)
host_pkgs+=(xvfb x11-apps xdotool)
# The window system's fonts are baked at build time from Wine's Tahoma and
# Liberation Mono, rendered to BDF by otf2bdf.
host_tools+=(otf2bdf)
host_pkgs+=(fonts-wine fonts-liberation2 otf2bdf)
font_files=(/usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf
            /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
            /usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf)

# The media tests make tones with sox and MIDI files with csvmidi, abc2midi
# and python3-mido, and check WAV files and the players' output with sox and soxi.
host_tools+=(sox soxi csvmidi abc2midi)
host_pkgs+=(sox midicsv abcmidi python3-mido)
# The MIDI synthesizer plays the General MIDI instruments of this SoundFont
# bank; its tests render notes and check them against the bank's samples.
host_pkgs+=(timgm6mb-soundfont)
data_files=(/usr/share/sounds/sf2/TimGM6mb.sf2)
# The certificate tests make keys, roots and chains with openssl.
host_tools+=(openssl)
host_pkgs+=(openssl)
# The HTTP client's tests fetch from nginx and go through tinyproxy, both on
# loopback ports with configs of their own (never the system's services).
host_tools+=(/usr/sbin/nginx /usr/bin/tinyproxy)
host_pkgs+=(nginx-light tinyproxy)
# The PIM exports are read back by python3-vobject and gammu's convertbackup.
host_tools+=(gammu)
host_pkgs+=(gammu python3-vobject)

sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing=0
for t in "${host_tools[@]}"; do command -v "$t" >/dev/null || missing=1; done
/usr/bin/python3 -c 'import mido' 2>/dev/null || missing=1
/usr/bin/python3 -c 'import vobject' 2>/dev/null || missing=1
for f in "${font_files[@]}" "${data_files[@]}"; do [ -f "$f" ] || missing=1; done
stamp="$sysroot/.complete"
if [ "$missing" = 0 ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${armel_pkgs[*]}" ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
updated=0
apt_update() { [ "$updated" = 1 ] || { sudo_ apt-get update -qq </dev/null; updated=1; }; }

if [ "$missing" = 1 ]; then
  apt_update
  sudo_ apt-get install -y -qq --no-install-recommends "${host_pkgs[@]}" </dev/null
fi

if ! dpkg --print-foreign-architectures | grep -qx armel; then
  sudo_ dpkg --add-architecture armel
  updated=0
fi
apt_update

# The armel libraries are unpacked, not installed: only their headers and .a files are used.
rm -rf "$sysroot"
mkdir -p "$sysroot"
debs=$(mktemp -d)
chmod 777 "$debs"   # apt's download user writes here
( cd "$debs" && apt-get download -qq $(printf '%s:armel ' "${armel_pkgs[@]}") </dev/null )
for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
rm -rf "$debs"
echo "${armel_pkgs[*]}" > "$stamp"
