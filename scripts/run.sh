#!/usr/bin/env bash
# Installs what is needed, builds the program, runs the installer step and starts quorvex.
# Arguments are passed to quorvex (e.g. -st).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
# Only what is installed and run; scripts/test.sh builds the tests and benchmarks.
cmake --build --preset default -j "${QUORVEX_JOBS:-$(nproc)}" --target quorvex quorvex-convert tavrin tavrin-burn
bash scripts/install.sh build/default
prefix=${QUORVEX_PREFIX:-/opt/quorvex}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset). Start it under one, e.g." >&2
  echo "        xvfb-run -a $prefix/quorvex   or   QT_QPA_PLATFORM=offscreen $prefix/quorvex" >&2
  exit 1
fi
exec "$prefix/quorvex" "$@"
