#!/usr/bin/env bash
# Times three effects scripts as the effects window writes them (a join of two clips, a turn
# with a subtitle, a crop with a fade and a dubbed WAV) through quorvex-convert, and the same
# filters through Debian's ffmpeg with -filter_complex, both to MP4 H.264/AAC, runs alternating.
# Prints the medians of wall time, peak memory and peak threads of each case with our ratio to
# ffmpeg's. Goal: a wall-time ratio of at most 1.1.
#
#   taskset -c 0-2 app/effects/bench/compare_scripts_with_ffmpeg.sh [BUILD_DIR] [RUNS]
#
# The sources are made here from lavfi test sources and removed afterwards.
set -euo pipefail
build=$(realpath "${1:-build/default}")
runs=${2:-5}
convert="$build/quorvex/quorvex-convert"
writer="$build/app/effects/write_effects_bench_scripts"
work=$(mktemp -d /tmp/quorvex-effects-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Scens" "$work/ours" "$work/theirs"
export QUORVEX_APP_FOLDER="$work/app"

echo "making sources in $work ..."
ff() { ffmpeg -nostdin -v error -y "$@"; }
for n in 1 2; do
  ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=10" \
     -f lavfi -i "sine=frequency=$((330 * n)):sample_rate=48000:duration=10" \
     -ac 2 -c:v libx264 -preset veryfast -crf 20 -c:a aac -b:a 128k -shortest "$work/clip$n.mp4"
done
ff -f lavfi -i "sine=frequency=550:sample_rate=44100:duration=12" -ac 2 -c:a pcm_s16le "$work/dub.wav"
"$writer" "$work" "$work/clip1.mp4" "$work/clip2.mp4" "$work/dub.wav"

source "$(dirname "$0")/../../../platform/converter/bench/bench-common.sh"
scenario "Bench MP4" "MP4 - MPEG4 Container" "As Default" "MP4-AAC" -1 128

# The renderer brings every source to the first one's picture and to one sound format before
# joining; ffmpeg is given the same steps.
norm_v="scale=1280:720,setsar=1,fps=25/1,format=yuv420p"
norm_a="aresample=48000,aformat=sample_fmts=fltp:channel_layouts=stereo"
out_args=(-c:v libx264 -c:a aac -b:a 128k)

compare() {  # LABEL SCRIPT FFMPEG_ARGS...
  local label=$1 script=$2; shift 2
  compare_runs "$label" -- "$convert" --scenario "Bench MP4" --dest "$work/ours" --overwrite "$work/$script" \
    -- ffmpeg -nostdin -v error -y "$@" "${out_args[@]}" "$work/theirs/out.mp4"
}

compare "(a) join of two 720p clips" join.avs \
  -i "$work/clip1.mp4" -i "$work/clip2.mp4" -filter_complex \
  "[0:v]$norm_v[v0];[0:a]$norm_a[a0];[1:v]$norm_v[v1];[1:a]$norm_a[a1];[v0][a0][v1][a1]concat=n=2:v=1:a=1[v][a]" \
  -map "[v]" -map "[a]"
compare "(b) turn left + subtitle" turn-subtitle.avs \
  -i "$work/clip1.mp4" -filter_complex \
  "[0:v]$norm_v,transpose=cclock,drawtext=expansion=none:text=Quorvex:fontcolor=0xFFFF00:fontsize=24:x=10:y=20[v];[0:a]$norm_a[a]" \
  -map "[v]" -map "[a]"
compare "(c) crop + fade in + WAV dub" crop-fade-dub.avs \
  -i "$work/clip1.mp4" -i "$work/dub.wav" -filter_complex \
  "[0:v]$norm_v,crop=w=640:h=360:x=0:y=0,fade=t=in:st=0:d=2:color=0x000000[v];[1:a]atrim=duration=10[a]" \
  -map "[v]" -map "[a]"
