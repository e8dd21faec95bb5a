#!/usr/bin/env bash
# The one list of what Quorvex needs on Debian 12, to build, run and test. Any user may run it:
# it only looks when every package is there, and asks for root (sudo) only to install.
set -euo pipefail
packages=(
  # build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # application
  qt6-base-dev qt6-multimedia-dev libqt6opengl6-dev libgl-dev libmpv-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libpulse-dev
  # media engine
  libavcodec-dev libavformat-dev libavfilter-dev libavdevice-dev libavutil-dev
  libswscale-dev libswresample-dev
  # decoders the burner loads by name at run time, and their headers for the tests
  libvorbisfile3 libsndfile1 libvorbis-dev libsndfile1-dev
  # tools the tests and benchmarks use: reference decoding, fixtures, disc image readers,
  # a display and a sound server without hardware
  ffmpeg sox bchunk libcdio-utils xvfb xauth x11-utils pulseaudio pulseaudio-utils imagemagick
  desktop-file-utils man-db dbus-daemon
  # the Debian package: its Depends, its checks and its software-centre metadata
  dpkg-dev lintian appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: these packages are missing: ${missing[*]}" >&2
    echo "install-deps.sh: install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps.sh: installing ${missing[*]} needs root; asking sudo" >&2
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
