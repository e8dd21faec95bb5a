#!/usr/bin/env bash
# Installs what is needed, builds both presets and runs every test: the default preset (all
# tests, windows on the offscreen platform) and the sanitizer preset (UI-free libraries under
# ASan + UBSan, and the fuzz targets for a bounded time).
# QUORVEX_JOBS limits parallel compile jobs (default: every processor); tests run twice as many
# at once, since most of them spend their time waiting on media clocks, sound servers and the
# programs they start rather than computing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${QUORVEX_JOBS:-$(nproc)}
for preset in default sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$((jobs * 2))"
done
