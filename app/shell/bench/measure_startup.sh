#!/usr/bin/env bash
# Time from launch to the first painted main window: a bare Qt Widgets program (the baseline)
# against quorvex with an empty list and with a list of 10 000 items, each the median of
# several runs, on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#   measure_startup.sh [build folder] [runs]      (default: build/default, 9)
set -euo pipefail
build=$(cd "${1:-build/default}" && pwd)
runs=${2:-9}
bare=$build/app/shell/bench_bare_window_start
quorvex=$build/quorvex/quorvex
[ -x "$bare" ] && [ -x "$quorvex" ] || { echo "build quorvex and bench_bare_window_start first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QUORVEX_REGISTRY_ROOT=$work/store XDG_CONFIG_HOME=$work/config QUORVEX_REPORT_FIRST_PAINT=1
for subkey in General Events "IDv Tags"; do mkdir -p "$work/store/SOFTWARE/Quorlabs/Quorvex/$subkey"; done

# Application folders: the default lists folder "Main" holds one list.
mkdir -p "$work/empty/Main" "$work/big/Main" "$work/media"
: > "$work/empty/Main/Films.flst"
python3 - "$work/big/Main/Films.flst" "$work/media" 10000 <<'PY'
import os, sys
path, media, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
tags = ["Inc", "Type", "Item Name", "Time", "Size", "Progress", "Source", "Range", "RangeAll",
        "RangeStart", "RangeLen", "RangeMB", "Info", "TagTitle", "TagAuth", "TagComment",
        "VidCodec", "VidResolution", "VidFPS", "VidBitrate", "AudCodec", "AudSamples",
        "AudBitrate", "AudChannels", "COL_PERCENT"]
records = []
for i in range(count):
    source = os.path.join(media, "clip%d.avi" % i)
    open(source, "wb").close()
    values = {"Inc": "1", "Type": "1", "Item Name": "clip%d.avi" % i, "Time": "0:03:25",
              "Size": "24.6 MB", "Progress": "Ready.", "Source": source, "Range": "All",
              "RangeAll": "1", "Info": "Video: mpeg4 640x480 25fps\r\nAudio: mp3 44100Hz 128kbps",
              "VidCodec": "mpeg4", "VidResolution": "640x480", "COL_PERCENT": "0"}
    records.append("<ITEM>" + "".join("<%s>%s</%s>" % (t, values.get(t, ""), t) for t in tags) + "</ITEM>")
with open(path, "wb") as f:
    f.write(("".join(records) + "\r\n").encode())
PY

# Median milliseconds from launch to first paint of: <app folder or -> <program>.
median_ms() {
  local folder=$1 program=$2 times=() start paint
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    paint=$(QUORVEX_APP_FOLDER=$folder "$program" 2>> "$work/stderr.log" | sed -n 's/^first-paint-ns //p')
    [ -n "$paint" ] || { echo "$program painted nothing" >&2; exit 1; }
    times+=($(( (paint - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p" | awk '{printf "%.1f", $1 / 1000}'
}

base=$(median_ms - "$bare")
empty=$(median_ms "$work/empty" "$quorvex")
big=$(median_ms "$work/big" "$quorvex")
echo "bare QMainWindow:        $base ms"
echo "quorvex, empty list:     $empty ms  ($(awk "BEGIN{printf \"%.2f\", $empty / $base}") x)"
echo "quorvex, 10 000 items:   $big ms  ($(awk "BEGIN{printf \"%.2f\", $big / $base}") x)"
