#!/usr/bin/env bash
# Time from launch to the first painted main window: a bare Qt Widgets program (the baseline)
# against quorvex with an empty list, a list of 10 000 items and one of 100 000 items, on the
# offscreen platform unless QT_QPA_PLATFORM says otherwise. The four kinds run in turn, round
# after round, so that a change of the machine's load hits them alike; each figure is the
# median of its rounds, and each ratio is against the baseline of the same rounds.
#   taskset -c 0-2 measure_startup.sh [build folder] [runs]      (default: build/default, 9)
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
mkdir -p "$work/empty/Main" "$work/big/Main" "$work/huge/Main" "$work/media"
: > "$work/empty/Main/Films.flst"
write_list() {  # LIST_FILE ITEMS
python3 - "$1" "$work/media" "$2" <<'PY'
import os, sys
path, media, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
tags = ["Inc", "Type", "Item Name", "Time", "Size", "Progress", "Source", "Range", "RangeAll",
        "RangeStart", "RangeLen", "RangeMB", "Info", "TagTitle", "TagAuth", "TagComment",
        "VidCodec", "VidResolution", "VidFPS", "VidBitrate", "AudCodec", "AudSamples",
        "AudBitrate", "AudChannels", "COL_PERCENT"]
records = []
for i in range(count):
    source = os.path.join(media, "clip%d.avi" % i)
    if not os.path.exists(source):
        open(source, "wb").close()
    values = {"Inc": "1", "Type": "1", "Item Name": "clip%d.avi" % i, "Time": "0:03:25",
              "Size": "24.6 MB", "Progress": "Ready.", "Source": source, "Range": "All",
              "RangeAll": "1", "Info": "Video: mpeg4 640x480 25fps\r\nAudio: mp3 44100Hz 128kbps",
              "VidCodec": "mpeg4", "VidResolution": "640x480", "COL_PERCENT": "0"}
    records.append("<ITEM>" + "".join("<%s>%s</%s>" % (t, values.get(t, ""), t) for t in tags) + "</ITEM>")
with open(path, "wb") as f:
    f.write(("".join(records) + "\r\n").encode())
PY
}
write_list "$work/big/Main/Films.flst" 10000
write_list "$work/huge/Main/Films.flst" 100000

# Milliseconds from launch to first paint of: <app folder or -> <program>.
paint_ms() {
  local folder=$1 program=$2 start paint
  start=$(date +%s%N)
  paint=$(QUORVEX_APP_FOLDER=$folder "$program" 2>> "$work/stderr.log" | sed -n 's/^first-paint-ns //p')
  [ -n "$paint" ] || { echo "$program painted nothing" >&2; exit 1; }
  awk -v ns=$(( paint - start )) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for _ in $(seq "$runs"); do
  paint_ms - "$bare" >> "$work/bare.ms"
  paint_ms "$work/empty" "$quorvex" >> "$work/empty.ms"
  paint_ms "$work/big" "$quorvex" >> "$work/big.ms"
  paint_ms "$work/huge" "$quorvex" >> "$work/huge.ms"
done
base=$(median < "$work/bare.ms")
report() {  # LABEL KIND
  local ms
  ms=$(median < "$work/$2.ms")
  printf '%-25s %8s ms  (%s x)\n' "$1" "$ms" "$(awk -v a="$ms" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
}
printf '%-25s %8s ms\n' "bare QMainWindow:" "$base"
report "quorvex, empty list:" empty
report "quorvex, 10 000 items:" big
report "quorvex, 100 000 items:" huge
