#!/usr/bin/env bash
# Renders the PNG sizes desktops ask for from quorvex.svg (ImageMagick). The PNGs are kept in the
# tree so that building needs no SVG renderer; run this after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 64 128 256; do
  # Drawn at four times the size and scaled down, so that the edges are smooth.
  convert -background none -density $((72 * size / 64)) quorvex.svg -filter Lanczos \
    -resize "${size}x${size}" -depth 8 -strip "PNG32:quorvex-$size.png"
done
