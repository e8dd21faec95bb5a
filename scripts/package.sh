#!/usr/bin/env bash
# Builds the Debian package quorvex_<version>_<arch>.deb from a build of the default preset
# (building the installed programs first when they are missing or out of date).
#
#   bash scripts/package.sh [build folder] [output folder]    (default: build/default and .)
#
# The package keeps the layout of an installed application folder (the program, its lib/ and
# bin/, Scens, sound, help) in /usr/lib/quorvex, where the programs find their libraries and
# modules beside them; /usr/bin links to the three programs. The menu entry, icons, AppStream
# metadata, manual pages, headers and pkg-config file go where the system looks for them.
# Depends is what dpkg-shlibdeps finds the programs, libraries and modules use.
set -euo pipefail
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/default}")
outdir=$(realpath -m "${2:-.}")
app=/usr/lib/quorvex

if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" != "$root/build/default" ]; then
    echo "package.sh: $build is not a build folder (make one with: cmake --preset default)" >&2
    exit 1
  fi
  (cd "$root" && cmake --preset default)
fi
if ! grep -q '^QUORVEX_UI:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "package.sh: $build builds no quorvex program (QUORVEX_UI is off); use the default preset" >&2
  exit 1
fi
# What the install rules install; a build that is up to date returns at once. Its messages go
# to stderr: stdout names the package made.
cmake --build "$build" -j "${QUORVEX_JOBS:-$(nproc)}" \
  --target quorvex quorvex-convert tavrin tavrin-burn quorvex_media quorvex_mpv >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null)
changelog_version=$(dpkg-parsechangelog -l "$root/packaging/debian/changelog" -S Version)
if [ "$changelog_version" != "$version" ]; then
  echo "package.sh: packaging/debian/changelog starts at $changelog_version, the program is $version;" >&2
  echo "            add an entry for $version" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps takes debian/<package> for the package's own tree: libtavrin, found there, is
# the package's and adds no dependency.
stage=$work/debian/quorvex
mkdir -p "$stage"
DESTDIR=$stage cmake --install "$build" --prefix "$app" --strip > "$work/install.log"

# Out of the application folder to where the system looks.
lib=$stage$app
mkdir -p "$stage/usr/bin" "$stage/usr/share/man/man1" "$stage/usr/include" \
  "$stage/usr/lib/$multiarch/pkgconfig" "$stage/usr/share/doc/quorvex"
mv "$lib/share/applications" "$lib/share/icons" "$lib/share/metainfo" "$stage/usr/share/"
for page in "$lib"/share/man/man1/*.1; do
  gzip -9n -c "$page" > "$stage/usr/share/man/man1/$(basename "$page").gz"
done
mv "$lib/include/tavrin" "$stage/usr/include/"
# libtavrin stays private to the package in $app/lib; a host program finds it through the run
# path the pkg-config file adds.
# shellcheck disable=SC2016 # ${prefix} and ${libdir} are pkg-config's own variables
sed -e "s|^prefix=.*|prefix=/usr|" -e "s|^libdir=.*|libdir=$app/lib|" \
  -e 's|^includedir=.*|includedir=${prefix}/include|' \
  -e 's|^Libs: -L${libdir}|Libs: -L${libdir} -Wl,-rpath,${libdir}|' \
  "$lib/lib/pkgconfig/tavrin.pc" > "$stage/usr/lib/$multiarch/pkgconfig/tavrin.pc"
rm -r "$lib/share" "$lib/include" "$lib/lib/pkgconfig"
ln -s ../lib/quorvex/quorvex "$stage/usr/bin/quorvex"
ln -s ../lib/quorvex/quorvex-convert "$stage/usr/bin/quorvex-convert"
ln -s ../lib/quorvex/bin/tavrin-burn "$stage/usr/bin/tavrin-burn"
install -m 644 "$root/packaging/debian/copyright" "$stage/usr/share/doc/quorvex/copyright"
gzip -9n -c "$root/packaging/debian/changelog" > "$stage/usr/share/doc/quorvex/changelog.gz"

# Depends, from every program, library and module in the package. dpkg-shlibdeps wants them
# named inside debian/<package>/, which has its DEBIAN folder, so that it can follow $ORIGIN.
mkdir -p "$stage/DEBIAN"
printf 'Source: quorvex\n\nPackage: quorvex\nArchitecture: any\n' > "$work/debian/control"
mapfile -t elves < <(cd "$work" && find debian/quorvex -type f \
  -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
depends=$(cd "$work" && dpkg-shlibdeps -O -l"$lib/lib" "${elves[@]}" 2> "$work/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p') || { cat "$work/shlibdeps.log" >&2; exit 1; }
[ -n "$depends" ] || { cat "$work/shlibdeps.log" >&2; echo "package.sh: no Depends found" >&2; exit 1; }
sed 's/^/package.sh: /' "$work/shlibdeps.log" >&2

installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@INSTALLED_SIZE@|$installed_size|" \
  -e "s|@DEPENDS@|$depends|" "$root/packaging/debian/control.in" > "$stage/DEBIAN/control"
# The post-install step carries the installer step's own code for the settings store.
awk -v shared="$root/scripts/settings-store.sh" \
  '$0 == "#SETTINGS_STORE#" { while ((getline line < shared) > 0) print line; next } { print }' \
  "$root/packaging/debian/postinst.in" > "$stage/DEBIAN/postinst"
install -m 755 "$root/packaging/debian/postrm" "$stage/DEBIAN/postrm"
chmod 755 "$stage/DEBIAN/postinst"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"

mkdir -p "$outdir"
deb=$outdir/quorvex_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null
echo "$deb"
