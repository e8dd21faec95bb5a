#!/usr/bin/env bash
# The installer step: puts the program and its shipped files (scenarios, sounds, help) into the
# application folder and creates the settings root with its three subkeys. The program itself
# never creates the settings root. Safe to run again: it only adds what is missing and
# refreshes the shipped files; stored settings are kept.
#
#   bash scripts/install.sh [build folder]        (default: build/default)
#
# QUORVEX_PREFIX          application folder to install to (default /opt/quorvex)
# QUORVEX_REGISTRY_ROOT   machine settings store (default /etc/quorvex/registry)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
prefix=${QUORVEX_PREFIX:-/opt/quorvex}
registry=${QUORVEX_REGISTRY_ROOT:-/etc/quorvex/registry}

if [ ! -x "$build/quorvex/quorvex" ]; then
  echo "install.sh: $build has no quorvex program; build it first (cmake --build --preset default)" >&2
  exit 1
fi
cmake --install "$build" --prefix "$prefix"

# SOFTWARE\<CompanyKey>\<product name>, see app/common/AppConstants.h.
root="$registry/SOFTWARE/Quorlabs/Quorvex"
for subkey in "General" "Events" "IDv Tags"; do
  mkdir -p "$root/$subkey"
done
chmod 755 "$registry" "$registry/SOFTWARE" "$registry/SOFTWARE/Quorlabs" "$root" "$root"/*
echo "Installed quorvex in $prefix; settings root $root"
