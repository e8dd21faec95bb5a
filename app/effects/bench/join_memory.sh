#!/usr/bin/env bash
# Peak memory of quorvex-convert rendering an effects script that joins 2 and 20 clips, as the
# effects window writes it, for 320x240 and 1080p clips. Each source is opened only for its turn,
# so the peak should stay about the same from 2 clips to 20.
#
#   app/effects/bench/join_memory.sh [BUILD_DIR] [RUNS]
#
# The clips (2 s each) are made here from lavfi test sources and removed afterwards; the output
# is AVI (MPEG-4 and MP3), cheap to encode, so the sources' decoding dominates.
set -euo pipefail
build=$(realpath "${1:-build/default}")
runs=${2:-3}
convert="$build/quorvex/quorvex-convert"
writer="$build/app/effects/write_effects_bench_scripts"
work=$(mktemp -d /tmp/quorvex-join-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Scens" "$work/out"
export QUORVEX_APP_FOLDER="$work/app"

source "$(dirname "$0")/../../../platform/converter/bench/bench-common.sh"
scenario "Bench AVI" "AVI - Audio-Video Interleave" "MPEG-4 Simple Profile" "MP3 (LAME)" 5000 128

ff() { ffmpeg -nostdin -v error -y "$@"; }
printf '%-10s %6s %14s\n' "clips" "count" "peak RSS (MB)"
for size in 320x240 1920x1080; do
  mkdir -p "$work/$size"
  for n in 1 2; do
    ff -f lavfi -i "testsrc2=size=$size:rate=25:duration=2" \
       -f lavfi -i "sine=frequency=$((330 * n)):sample_rate=48000:duration=2" \
       -ac 2 -c:v libx264 -preset veryfast -crf 23 -c:a aac -shortest "$work/$size/clip$n.mp4"
  done
  ff -f lavfi -i "sine=frequency=550:sample_rate=44100:duration=2" -ac 2 -c:a pcm_s16le "$work/$size/dub.wav"
  "$writer" "$work/$size" "$work/$size/clip1.mp4" "$work/$size/clip2.mp4" "$work/$size/dub.wav" 2 20
  for count in 2 20; do
    for _ in $(seq "$runs"); do
      measure "$convert" --scenario "Bench AVI" --dest "$work/out" --overwrite "$work/$size/join-$count.avs" |
        awk '{ print $2 }'
    done | median | awk -v s="$size" -v c="$count" '{ printf "%-10s %6d %14.1f\n", s, c, $1 / 1024 }'
  done
done
