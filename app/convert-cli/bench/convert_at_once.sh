#!/usr/bin/env bash
# Times lists of short items through `quorvex-convert --jobs auto` (as many at once as the pinned
# cores) against the same conversions with Debian's ffmpeg program, once as a shell loop of one
# call after another and once as `xargs -P N` of calls, runs alternating; prints the medians of
# wall time, peak memory and peak threads with our ratio to theirs.
# Goals: at least 1.8x faster than the loop (ratio <= 0.556), and no slower than xargs -P
# (ratio <= 1.0).
#
#   taskset -c 0-2 app/convert-cli/bench/convert_at_once.sh [BUILD_DIR] [RUNS] [LISTS]
#
# LISTS picks the lists timed: "a" (the clips), "b" (the MP3s) or "ab" (default).
#
# The sources are made here from lavfi test sources and removed afterwards.
set -euo pipefail
build=${1:-build/default}
runs=${2:-5}
lists=${3:-ab}
convert=$(realpath "$build/quorvex/quorvex-convert")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/quorvex-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/Scens" "$work/ours" "$work/theirs" "$work/clips" "$work/songs"
export QUORVEX_APP_FOLDER="$work/app"
cores=$(nproc)

echo "making sources in $work (pinned to $cores cores) ..."
ff() { ffmpeg -nostdin -v error -y "$@"; }
ff -f lavfi -i testsrc2=size=640x360:rate=25:duration=2 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 \
   -ac 2 -c:v libx264 -preset veryfast -crf 20 -c:a aac -b:a 128k -shortest "$work/clip.mp4"
for i in $(seq 50); do cp "$work/clip.mp4" "$work/clips/clip$i.mp4"; done
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=60" -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=60" \
   -filter_complex "[0][1]amerge=inputs=2" -c:a libmp3lame -b:a 192k "$work/song.mp3"
for i in $(seq 20); do cp "$work/song.mp3" "$work/songs/song$i.mp3"; done

source "$here/../../../platform/converter/bench/bench-common.sh"
scenario "Bench AVI" "AVI - Audio-Video Interleave" "MPEG-4 Simple Profile" "MP3 (LAME)" 1500 128
scenario "Bench AAC" "AAC - Advanced Audio Coding" "Empty" "MP4-AAC" -1 128

# The ffmpeg calls, as a shell loop and through xargs -P; each writes out/<name>.<ext>.
cat > "$work/loop.sh" <<'SH'
#!/usr/bin/env bash
ext=$1 out=$2; shift 2
args=(); while [ "$1" != "--" ]; do args+=("$1"); shift; done; shift
for f in "$@"; do
  n=$(basename "${f%.*}")
  ffmpeg -nostdin -v error -y -i "$f" "${args[@]}" "$out/$n.$ext" || exit 1
done
SH
cat > "$work/one.sh" <<'SH'
#!/usr/bin/env bash
ext=$1 out=$2 f=$3; shift 3
n=$(basename "${f%.*}")
exec ffmpeg -nostdin -v error -y -i "$f" "$@" "$out/$n.$ext"
SH
cat > "$work/parallel.sh" <<'SH'
#!/usr/bin/env bash
jobs=$1 ext=$2 out=$3 one=$4; shift 4
args=(); while [ "$1" != "--" ]; do args+=("$1"); shift; done; shift
printf '%s\0' "$@" | xargs -0 -P "$jobs" -I{} "$one" "$ext" "$out" {} "${args[@]}"
SH
chmod +x "$work/loop.sh" "$work/one.sh" "$work/parallel.sh"

list() {  # LABEL SCENARIO EXT FOLDER FFMPEG_ARGS...
  local label=$1 scen=$2 ext=$3 folder=$4; shift 4
  local files=("$folder"/*)
  compare_runs "$label vs loop" -- "$convert" --jobs auto --scenario "$scen" --dest "$work/ours" --overwrite \
    "${files[@]}" -- "$work/loop.sh" "$ext" "$work/theirs" "$@" -- "${files[@]}"
  compare_runs "$label vs xargs -P $cores" -- "$convert" --jobs auto --scenario "$scen" --dest "$work/ours" \
    --overwrite "${files[@]}" -- "$work/parallel.sh" "$cores" "$ext" "$work/theirs" "$work/one.sh" "$@" -- \
    "${files[@]}"
}

[[ $lists == *a* ]] && list "(a) 50 x 2 s clips -> AVI" "Bench AVI" avi "$work/clips" -c:v mpeg4 -b:v 1500k -c:a libmp3lame -b:a 128k
[[ $lists == *b* ]] && list "(b) 20 x 1 min MP3 -> AAC" "Bench AAC" aac "$work/songs" -vn -c:a aac -b:a 128k
true
