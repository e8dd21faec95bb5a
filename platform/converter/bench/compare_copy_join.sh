#!/usr/bin/env bash
# Times a join without re-encoding of three 60 s H.264/AAC clips through quorvex-convert
# (`--join --copy`) against the ffmpeg program's concat demuxer with `-c copy`, runs alternating,
# and against the bridged join (`--join` without `--copy`, timed once: it re-encodes everything
# twice). Goals: at most 1.2 times ffmpeg's wall time, and at least 20 times faster than the
# bridged join.
#
#   taskset -c 0-2 platform/converter/bench/compare_copy_join.sh [BUILD_DIR] [RUNS]
#
# The sources are made here from lavfi test sources and removed afterwards.
set -euo pipefail
build=${1:-build/default}
runs=${2:-5}
convert=$(realpath "$build/quorvex/quorvex-convert")
work=$(mktemp -d /tmp/quorvex-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Scens" "$work/ours" "$work/theirs" "$work/bridged"
export QUORVEX_APP_FOLDER="$work/app"

echo "making sources in $work ..."
ff() { ffmpeg -nostdin -v error -y "$@"; }
for i in 1 2 3; do
  ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=60" \
     -f lavfi -i "sine=frequency=$((330 * i)):sample_rate=48000:duration=60" \
     -ac 2 -c:v libx264 -preset veryfast -crf 23 -g 50 -c:a aac -b:a 128k -shortest "$work/clip$i.mp4"
  printf "file '%s'\n" "$work/clip$i.mp4" >> "$work/list.txt"
done

source "$(dirname "$0")/bench-common.sh"
scenario "Bench MP4" "MP4 - MPEG4 Container" "As Default" "MP4-AAC" -1 128
cp "$(dirname "$0")/../../../app/scenarios/shipped/A Joining Bridge.xml" "$work/app/Scens/"

clips=("$work/clip1.mp4" "$work/clip2.mp4" "$work/clip3.mp4")
compare_runs "3 x 60 s 720p H.264/AAC join, copied" \
  -- "$convert" --join --copy --scenario "Bench MP4" --name "joined.[dest_extension]" --dest "$work/ours" \
     --overwrite "${clips[@]}" \
  -- ffmpeg -nostdin -v error -y -f concat -safe 0 -i "$work/list.txt" -c copy "$work/theirs/joined.mp4"

read -r copied _ < <(measure "$convert" --join --copy --scenario "Bench MP4" --name "joined.[dest_extension]" \
  --dest "$work/ours" --overwrite "${clips[@]}")
read -r bridged _ < <(measure "$convert" --join --scenario "Bench MP4" --name "joined.[dest_extension]" \
  --dest "$work/bridged" --overwrite "${clips[@]}")
awk -v c="$copied" -v b="$bridged" 'BEGIN {
  printf "%-40s wall %6.2f / %6.2f s: copying is %.1f times faster\n", "copied / bridged join", c, b, b / c }'
