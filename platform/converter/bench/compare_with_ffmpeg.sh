#!/usr/bin/env bash
# Times the same conversions through quorvex-convert (stored scenarios) and through Debian's
# ffmpeg program with the same codec settings, runs alternating, and prints the medians of wall
# time, peak memory and peak threads of each case with our ratio to ffmpeg's.
# Goals: wall-time and memory ratios of at most 1.05.
#
#   taskset -c 0-2 platform/converter/bench/compare_with_ffmpeg.sh [BUILD_DIR] [RUNS]
#
# The sources are made here from lavfi test sources and removed afterwards.
set -euo pipefail
build=${1:-build/default}
runs=${2:-5}
convert=$(realpath "$build/quorvex/quorvex-convert")
work=$(mktemp -d /tmp/quorvex-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Scens" "$work/ours" "$work/theirs"
export QUORVEX_APP_FOLDER="$work/app"

echo "making sources in $work ..."
ff() { ffmpeg -nostdin -v error -y "$@"; }
ff -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=10 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 \
   -ac 2 -c:v libx264 -preset veryfast -crf 20 -c:a aac -b:a 128k -shortest "$work/src1080.mp4"
ff -f lavfi -i testsrc2=size=1280x720:rate=25:duration=20 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 \
   -ac 2 -c:v libx264 -preset veryfast -crf 20 -c:a aac -b:a 128k -shortest "$work/src720.mp4"
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=600" \
   -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/src-audio.wav"

source "$(dirname "$0")/bench-common.sh"
scenario "Bench AVI" "AVI - Audio-Video Interleave" "MPEG-4 Simple Profile" "MP3 (LAME)" 5000 128
scenario "Bench MP4" "MP4 - MPEG4 Container" "As Default" "MP4-AAC" -1 128
scenario "Bench MP3" "MP3 - MPEG-1 Audio Layer 3" "Empty" "MP3 (LAME)" -1 128

compare() {  # LABEL SCENARIO SOURCE EXT FFMPEG_ARGS...
  local label=$1 scen=$2 src=$3 ext=$4; shift 4
  compare_runs "$label" -- "$convert" --scenario "$scen" --dest "$work/ours" --overwrite "$src" \
    -- ffmpeg -nostdin -v error -y -i "$src" "$@" "$work/theirs/out.$ext"
}

compare "(a) 1080p H.264 -> MPEG-4 Part 2 AVI" "Bench AVI" "$work/src1080.mp4" avi \
  -c:v mpeg4 -b:v 5000k -c:a libmp3lame -b:a 128k
compare "(b) 720p -> MP4 H.264/AAC" "Bench MP4" "$work/src720.mp4" mp4 \
  -c:v libx264 -c:a aac -b:a 128k
compare "(c) 10 min stereo audio -> MP3" "Bench MP3" "$work/src-audio.wav" mp3 \
  -vn -c:a libmp3lame -b:a 128k
