#!/usr/bin/env bash
# The installer step: puts the program and its shipped files (scenarios, sounds, help) into the
# application folder and creates the settings root with its three subkeys. The program itself
# never creates the settings root. Safe to run again: it only adds what is missing and
# refreshes the shipped files; stored settings are kept. It also writes readable default colours
# for the title bars when none are stored.
#
#   bash scripts/install.sh [build folder]        (default: build/default)
#
# QUORVEX_PREFIX          application folder to install to (default /opt/quorvex)
# QUORVEX_REGISTRY_ROOT   machine settings store (default /etc/quorvex/registry)
# QUORVEX_DESKTOP_ROOT    where the menu entry, icons, AppStream metadata and manual pages are
#                         copied so that desktops, software centres and man find them (default
#                         /usr/local/share for a prefix below /opt or /usr, none otherwise; "none"
#                         turns it off)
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

. scripts/settings-store.sh
create_settings_store "$registry"
root=$settings_root

# Readable header bars on a first start: the program reads a missing colour as black, which
# puts black titles on black bars. Stored colours are 0x00BBGGRR: a mid blue (red 49, green
# 106, blue 197) and white. A value that is already there (the user's choice) is kept.
write_default() {
  local file="$root/$1"
  [ -e "$file" ] || printf 'string\n%s\0' "$2" > "$file"
}
write_default General/picColor 12937777
write_default General/picTextColor 16777215

# A system-wide install shows up in the application menu and in man.
case "$prefix" in
  /opt/*|/usr/*) desktop_root=${QUORVEX_DESKTOP_ROOT:-/usr/local/share} ;;
  *) desktop_root=${QUORVEX_DESKTOP_ROOT:-none} ;;
esac
if [ "$desktop_root" != none ]; then
  install -D -m 644 "$prefix/share/applications/quorvex.desktop" "$desktop_root/applications/quorvex.desktop"
  for icon in "$prefix"/share/icons/hicolor/*/apps/quorvex.*; do
    install -D -m 644 "$icon" "$desktop_root/${icon#"$prefix"/share/}"
  done
  install -D -m 644 "$prefix"/share/metainfo/com.quorlabs.quorvex.metainfo.xml \
    "$desktop_root/metainfo/com.quorlabs.quorvex.metainfo.xml"
  for page in "$prefix"/share/man/man1/*.1; do
    install -D -m 644 "$page" "$desktop_root/man/man1/$(basename "$page")"
  done
  if command -v update-desktop-database > /dev/null; then
    update-desktop-database "$desktop_root/applications" 2> /dev/null || true
  fi
  echo "Menu entry, icons, AppStream metadata and manual pages in $desktop_root"
fi
echo "Installed quorvex in $prefix; settings root $root"
