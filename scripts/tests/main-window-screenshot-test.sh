#!/usr/bin/env bash
# The real quorvex starts under Xvfb with a sample list and draws its main window: the
# screenshot is a window-sized picture with many colours (toolbar icons, grid, title bars).
#   main-window-screenshot-test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash scripts/screenshot-main-window.sh "$build" "$work/main-window.png" > /dev/null
[ -s "$work/main-window.png" ] || fail "no screenshot written"
read -r width height colours < <(identify -format '%w %h %k\n' "$work/main-window.png")
[ "$width" -ge 800 ] && [ "$height" -ge 500 ] || fail "window only ${width}x${height}"
[ "$colours" -ge 200 ] || fail "only $colours colours: the window did not draw"
echo "main window ${width}x${height}, $colours colours"
