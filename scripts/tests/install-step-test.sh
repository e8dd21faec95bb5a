#!/usr/bin/env bash
# The installer step into a scratch prefix and store: it lays out the settings root and the
# application folder, keeps stored values when run again, the desktop entry, icon and manual
# pages go where desktops look, and every installed program starts from the prefix with the
# build tree out of reach: quorvex (reaching the point where it has read its options) on the
# offscreen platform, quorvex-convert (reading a file with the installed media module), and
# tavrin-burn listing a virtual writer; the modules are installed beside the program.
#   install-step-test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    # It keeps its settings as it quits: its store goes only after it has ended.
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source scripts/tests/outside-tools.sh

export QUORVEX_PREFIX=$work/app QUORVEX_REGISTRY_ROOT=$work/store QUORVEX_DESKTOP_ROOT=$work/share
bash scripts/install.sh "$build" > "$work/install.log"
root="$work/store/SOFTWARE/Quorlabs/Quorvex"
for subkey in General Events "IDv Tags"; do
  [ -d "$root/$subkey" ] || fail "subkey $subkey missing"
done
[ -x "$work/app/quorvex" ] || fail "program not installed"
[ -f "$work/app/sound/notify.wav" ] || fail "end sound not installed"

# Desktop integration.
entry=$work/share/applications/quorvex.desktop
[ -f "$entry" ] || fail "no menu entry"
grep -qx "Exec=$work/app/quorvex %F" "$entry" || fail "the menu entry does not start the installed program"
grep -qx "Icon=quorvex" "$entry" || fail "the menu entry names no icon"
[ -s "$work/share/icons/hicolor/64x64/apps/quorvex.png" ] || fail "no icon"
if have_tool desktop-file-validate; then
  desktop-file-validate "$entry" || fail "the menu entry is not valid"
fi
for page in quorvex quorvex-convert tavrin-burn; do
  [ -s "$work/share/man/man1/$page.1" ] || fail "no manual page for $page"
  if have_tool man; then
    MANWIDTH=80 man -l "$work/share/man/man1/$page.1" 2>&1 | grep -q "$page" || fail "manual page $page does not read"
  fi
done

# What is installed runs from the prefix alone: the build tree, which the programs know as the
# place of their modules before installation, is put out of reach (an empty folder mounted over
# it in a mount namespace of the program's own). Where no namespace can be had, the program runs
# as it is and nothing it loaded may come from the build tree.
if unshare --map-root-user --mount true 2> /dev/null; then
  isolated=(unshare --map-root-user --mount sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$build")
else
  echo "note: no mount namespace here; the libraries the programs load are checked instead" >&2
  isolated=(env LD_DEBUG=libs "LD_DEBUG_OUTPUT=$work/ld")
fi
nothing_from_build_tree() {
  if grep -hs "init: $build/" "$work"/ld.* >&2; then fail "the above was loaded from the build tree"; fi
}

# The command-line programs run from the prefix (their libraries are found).
"$work/app/quorvex" --version > "$work/version.log" 2>&1 || fail "quorvex --version failed: $(cat "$work/version.log")"
grep -qx "quorvex 1.0.4" "$work/version.log" || fail "quorvex --version printed: $(cat "$work/version.log")"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/app/quorvex" --help > "$work/help.log" 2>&1 \
  || fail "quorvex --help without a display failed: $(cat "$work/help.log")"
grep -q "^usage: quorvex \[-st\]" "$work/help.log" || fail "quorvex --help printed: $(cat "$work/help.log")"
"${isolated[@]}" "$work/app/quorvex-convert" --help > "$work/convert.log" 2>&1 || fail "quorvex-convert --help failed: $(cat "$work/convert.log")"
grep -q -- "--scenario" "$work/convert.log" || fail "quorvex-convert did not start: $(cat "$work/convert.log")"
TAVRIN_VIRTUAL_DRIVES="V=blank-cdr:$work/disc.cue" "${isolated[@]}" "$work/app/bin/tavrin-burn" --list > "$work/burn.log" 2>&1 \
  || fail "tavrin-burn did not start: $(cat "$work/burn.log")"
grep -q "^V: " "$work/burn.log" || fail "tavrin-burn listed no virtual writer: $(cat "$work/burn.log")"

# The program's modules sit in its lib folder with their libraries found; the program itself
# binds none of FFmpeg's or libmpv's libraries at start (the modules bring them when needed).
for module in libquorvex_media.so libquorvex_mpv.so; do
  [ -f "$work/app/lib/$module" ] || fail "$module not installed"
  if "${isolated[@]}" ldd "$work/app/lib/$module" | grep "not found"; then fail "$module misses libraries"; fi
done
if ldd "$work/app/quorvex" | grep -E "libav|libsw|libmpv"; then fail "quorvex binds the media libraries at start"; fi
# The installed media module reads a file: the one the program finds is its own.
if have_tool ffmpeg; then
  ffmpeg -v error -f lavfi -i "sine=frequency=440:duration=1" -ac 2 "$work/tone.wav"
  "${isolated[@]}" "$work/app/quorvex-convert" --info "$work/tone.wav" > "$work/info.log" 2>&1 \
    || fail "the installed quorvex-convert could not read a WAV file: $(cat "$work/info.log")"
  grep -qx "Audio codec: pcm_s16le" "$work/info.log" || fail "unexpected media information: $(cat "$work/info.log")"
fi

# Readable title bars on a first start: a mid blue and white, stored as 0x00BBGGRR.
[ "$(tr -d '\0' < "$root/General/picColor")" = "$(printf 'string\n12937777')" ] || fail "no default application colour"
[ "$(tr -d '\0' < "$root/General/picTextColor")" = "$(printf 'string\n16777215')" ] || fail "no default font colour"

printf 'string\n1\0' > "$root/General/chkDisplaySplash"
printf 'string\n255\0' > "$root/General/picColor"
bash scripts/install.sh "$build" > "$work/install.log"
[ "$(head -c 8 "$root/General/chkDisplaySplash")" = "$(printf 'string\n1')" ] || fail "a second install lost a stored value"
[ "$(tr -d '\0' < "$root/General/picColor")" = "$(printf 'string\n255')" ] || fail "a second install replaced a chosen colour"

# Started, the program reads its options: the default lists folder and the path history appear.
# Reading the history makes an empty file first and the folder is added after, so wait for the
# line itself (a loaded machine can be looked at in between).
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config "${isolated[@]}" "$work/app/quorvex" > "$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 400); do
  grep -qs "$work/app/Main/" "$work/app/PathHistory" && break
  kill -0 "$pid" 2>/dev/null || fail "quorvex ended early: $(cat "$work/run.log")"
  sleep 0.05
done
[ -d "$work/app/Main" ] || fail "lists folder not created"
grep -q "$work/app/Main/" "$work/app/PathHistory" || fail "lists folder not in the path history"
kill -0 "$pid" 2>/dev/null || fail "quorvex did not keep running: $(cat "$work/run.log")"
nothing_from_build_tree
echo "install step ok"
