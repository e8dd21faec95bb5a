#!/usr/bin/env bash
# Every window draws: the real quorvex starts under Xvfb with a sample list and each picture
# the screenshot script writes is a window-sized picture with many colours (icons, bars, text).
#   screenshots-test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash scripts/screenshots.sh "$build" "$work" > /dev/null
# name, smallest width, smallest height, fewest colours
while read -r name min_w min_h min_colours; do
  png=$work/$name.png
  [ -s "$png" ] || fail "no $name.png written"
  read -r width height colours < <(identify -format '%w %h %k\n' "$png")
  [ "$width" -ge "$min_w" ] && [ "$height" -ge "$min_h" ] || fail "$name only ${width}x${height}"
  [ "$colours" -ge "$min_colours" ] || fail "$name has only $colours colours: it did not draw"
  echo "$name ${width}x${height}, $colours colours"
done <<'LIST'
main-window 800 500 200
converter-window 400 350 60
joiner-window 400 400 60
splitter-window 400 350 60
scenario-editor 400 300 40
audio-cd-window 400 400 60
audio-cd-refused-start 400 400 60
audio-cd-aborted-burn 400 400 60
main-window-file-menu 80 60 8
options-general 400 300 40
options-events 400 300 40
options-view 400 300 40
options-idvtags 400 300 40
effects-window 600 450 60
effects-dialog 300 250 30
effects-preview 400 300 60
help-index 500 400 20
help-converter 500 400 20
camera-capture 500 300 60
audio-recorder 450 350 30
main-window-missing-item 800 500 200
LIST
