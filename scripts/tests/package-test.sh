#!/usr/bin/env bash
# The Debian package end to end, made from the programs of this build (nothing is rebuilt): it
# holds what it must, lintian finds no errors, apt would install it with nothing else on this
# machine, and installed by dpkg into a scratch root it works: its post-install step makes the
# settings store (and keeps stored values when installed again); a user without root starts
# quorvex offscreen to its first paint and gets the application folder in their home;
# quorvex-convert prints a file's media information; tavrin-burn burns it to a virtual writer; a
# C host compiles and links against libtavrin with the pkg-config file; purging removes the store.
#   package-test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
cleanup() {
  chmod -R u+w "$work" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source scripts/tests/outside-tools.sh

deb=$(QUORVEX_JOBS=1 bash scripts/package.sh "$build" "$work/out")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$deb" = "$work/out/quorvex_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $deb"
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) kB"

# What it holds. Symlinks are listed as "path -> target".
dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' > "$work/contents"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null)
while read -r path; do
  grep -qxF "./$path" "$work/contents" || fail "the package lacks $path"
done <<LIST
usr/bin/quorvex -> ../lib/quorvex/quorvex
usr/bin/quorvex-convert -> ../lib/quorvex/quorvex-convert
usr/bin/tavrin-burn -> ../lib/quorvex/bin/tavrin-burn
usr/lib/quorvex/quorvex
usr/lib/quorvex/quorvex-convert
usr/lib/quorvex/bin/tavrin-burn
usr/lib/quorvex/lib/libtavrin.so.1 -> libtavrin.so.$version
usr/lib/quorvex/lib/libquorvex_media.so
usr/lib/quorvex/lib/libquorvex_mpv.so
usr/lib/quorvex/sound/notify.wav
usr/lib/quorvex/help/index.html
usr/include/tavrin/tavrin.h
usr/include/tavrin/cAudioBurner.h
usr/lib/$multiarch/pkgconfig/tavrin.pc
usr/share/applications/quorvex.desktop
usr/share/icons/hicolor/48x48/apps/quorvex.png
usr/share/icons/hicolor/64x64/apps/quorvex.png
usr/share/icons/hicolor/128x128/apps/quorvex.png
usr/share/icons/hicolor/256x256/apps/quorvex.png
usr/share/icons/hicolor/scalable/apps/quorvex.svg
usr/share/metainfo/com.quorlabs.quorvex.metainfo.xml
usr/share/man/man1/quorvex.1.gz
usr/share/man/man1/quorvex-convert.1.gz
usr/share/man/man1/tavrin-burn.1.gz
usr/share/doc/quorvex/copyright
usr/share/doc/quorvex/changelog.gz
LIST
shipped=$(find "$build/quorvex/Scens" -type f | wc -l)
packaged=$(grep -c '^\./usr/lib/quorvex/Scens/.' "$work/contents" || true)
if [ "$shipped" -eq 0 ] || [ "$packaged" -ne "$shipped" ]; then
  fail "the package holds $packaged of the $shipped shipped scenarios"
fi

# Depends comes from the binaries: the Qt, FFmpeg and mpv libraries the programs and modules use.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libqt6multimedia6 libavformat libavcodec libmpv libc6; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done

if have_tool lintian; then
  lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
  # Warnings do not fail the test; they show in its output (packaging/README.md lists what
  # lintian says today).
  grep -v "^running with root privileges" "$work/lintian.log" | sed 's/^/lintian: /' || true
fi

# apt resolves it against what this machine has installed and would install nothing else.
apt-get -s -o Debug::NoLocking=1 --no-install-recommends install "$deb" > "$work/apt.log" 2>&1 \
  || { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }
grep '^Inst ' "$work/apt.log" | grep -qv '^Inst quorvex ' && { cat "$work/apt.log" >&2; fail "apt would install more than the package"; }
grep -q '^Inst quorvex ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt would not install the package"; }

# Installed by dpkg into a scratch root of its own. Its maintainer scripts run outside a chroot
# (the root has no shell) and act on that root through DPKG_ROOT; the dependencies, which the
# scratch root lacks, were checked against this machine above.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
scratch_dpkg() {
  local as=()
  [ "$(id -u)" -eq 0 ] || as=(--force-not-root)
  dpkg --root="$root" "${as[@]}" --force-script-chrootless --force-depends --log=/dev/null "$@" \
    > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
}
scratch_dpkg --install "$deb"
store=$root/etc/quorvex/registry
for subkey in General Events "IDv Tags"; do
  [ -d "$store/SOFTWARE/Quorlabs/Quorvex/$subkey" ] || fail "post-install made no subkey $subkey"
done
[ "$(stat -c %a "$store/SOFTWARE/Quorlabs/Quorvex/General")" = 755 ] || fail "the store is not readable by every user"
# Installed again (as an upgrade is), the post-install step keeps what is stored.
printf 'string\n1\0' > "$store/SOFTWARE/Quorlabs/Quorvex/General/chkDisplaySplash"
scratch_dpkg --install "$deb"
[ "$(head -c 8 "$store/SOFTWARE/Quorlabs/Quorvex/General/chkDisplaySplash")" = "$(printf 'string\n1')" ] \
  || fail "installing again lost a stored value"

if have_tool appstreamcli; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/com.quorlabs.quorvex.metainfo.xml" > "$work/appstream.log" 2>&1 \
    || { cat "$work/appstream.log" >&2; fail "the AppStream metadata is not valid"; }
fi
if have_tool desktop-file-validate; then
  desktop-file-validate "$root/usr/share/applications/quorvex.desktop" || fail "the menu entry is not valid"
fi
grep -qx "Exec=/usr/lib/quorvex/quorvex %F" "$root/usr/share/applications/quorvex.desktop" \
  || fail "the menu entry does not start the packaged program"

# The programs run as a user without root, as installed: the application folder is not theirs
# to write. Run as root, the test takes the nobody account for that.
chmod 755 "$work"
mkdir -p "$work/home" "$work/media" "$work/disc"
chmod -R a-w "$root/usr"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work/home" "$work/media" "$work/disc"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
run() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" QUORVEX_REGISTRY_ROOT="$store" QT_QPA_PLATFORM=offscreen \
    QUORVEX_PLAYER_SILENT=1 "${as_user[@]}" "$@"
}

run env QUORVEX_REPORT_FIRST_PAINT=1 timeout 60 "$root/usr/bin/quorvex" > "$work/quorvex.log" 2>&1 \
  || fail "quorvex did not start: $(cat "$work/quorvex.log")"
grep -q '^first-paint-ns [0-9]' "$work/quorvex.log" || fail "quorvex painted no window: $(cat "$work/quorvex.log")"
[ -d "$work/home/.local/share/Quorvex/Scens" ] || fail "the user's application folder got no scenarios"
[ -f "$work/home/.local/share/Quorvex/sound/notify.wav" ] || fail "the user's application folder got no sound"

ffmpeg -v error -f lavfi -i "sine=frequency=440:d=2" -ac 2 -ar 44100 "$work/tone.wav"
chmod 644 "$work/tone.wav"
run "$root/usr/bin/quorvex-convert" --info "$work/tone.wav" > "$work/info.log" 2>&1 \
  || fail "quorvex-convert --info failed: $(cat "$work/info.log")"
grep -q '^Audio codec: pcm_s16le' "$work/info.log" || fail "quorvex-convert printed no media information: $(cat "$work/info.log")"

run env TAVRIN_VIRTUAL_DRIVES="V=blank-cdr:$work/disc/burned.cue" TMPDIR="$work/disc" \
  "$root/usr/bin/tavrin-burn" --drive V "$work/tone.wav" > "$work/burn.log" 2>&1 \
  || fail "tavrin-burn failed: $(cat "$work/burn.log")"
grep -q 'TRACK 01 AUDIO' "$work/disc/burned.cue" || fail "the virtual burn wrote no track: $(cat "$work/burn.log")"
[ "$(stat -c %s "$work/disc/burned.bin")" -ge $((2 * 44100 * 4)) ] || fail "the disc image lacks the track's sound"

# A host of the library builds with the pkg-config file (its paths taken inside the scratch root).
printf '#include <tavrin/tavrin.h>\n#include <stdio.h>\nint main(void) { puts(tavrin_version()); return 0; }\n' > "$work/host.c"
flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$root/usr/lib/$multiarch/pkgconfig pkg-config --cflags --libs tavrin) \
  || fail "pkg-config does not find tavrin"
# shellcheck disable=SC2086 # the flags are words
cc -o "$work/host" "$work/host.c" $flags || fail "a host does not build against libtavrin: $flags"

chmod -R u+w "$root/usr"
scratch_dpkg --purge quorvex
[ ! -e "$root/etc/quorvex" ] || fail "purge left the settings store"
[ ! -e "$root/usr/lib/quorvex" ] || fail "purge left the application folder: $(find "$root/usr/lib/quorvex")"
echo "package ok"
