#!/usr/bin/env bash
# install-deps.sh as a user who is not root, with stand-ins for id, dpkg-query, apt-get and sudo
# on PATH: with every package installed it succeeds without root; with one missing and no sudo it
# names the package; with sudo it installs through sudo.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin="$work/bin"
mkdir -p "$bin"
cat >"$bin/id" <<'STUB'
#!/bin/sh
echo 1000
STUB
# Every package is installed but the one named in $MISSING_PACKAGE.
cat >"$bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
[ "$last" = "${MISSING_PACKAGE:-}" ] && exit 1
printf 'install ok installed'
STUB
cat >"$bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
STUB
chmod +x "$bin"/*
export CALLS="$work/calls"
# Only the stand-ins and what a shell needs; no sudo unless the test adds one.
nosudo="$work/nosudo"
mkdir -p "$nosudo"
for tool in sh bash grep env cat; do ln -sf "$(command -v $tool)" "$nosudo/$tool"; done
fail() { echo "FAIL: $*" >&2; exit 1; }

: >"$CALLS"
PATH="$bin:$nosudo" MISSING_PACKAGE= bash "$script" || fail "all installed: exit $?"
[ ! -s "$CALLS" ] || fail "all installed: apt-get was called"

: >"$CALLS"
if PATH="$bin:$nosudo" MISSING_PACKAGE=sox bash "$script" 2>"$work/err"; then fail "missing without sudo: exit 0"; fi
grep -q "these packages are missing: sox" "$work/err" || fail "missing without sudo: $(cat "$work/err")"
[ ! -s "$CALLS" ] || fail "missing without sudo: apt-get was called"

cat >"$bin/sudo" <<'STUB'
#!/bin/sh
echo "sudo" >>"$CALLS"
exec "$@"
STUB
chmod +x "$bin/sudo"
: >"$CALLS"
PATH="$bin:$nosudo" MISSING_PACKAGE=sox bash "$script" 2>/dev/null || fail "missing with sudo: exit $?"
grep -q "apt-get install -y -q sox" "$CALLS" || fail "missing with sudo: $(cat "$CALLS")"
[ "$(grep -c sudo "$CALLS")" -eq 2 ] || fail "missing with sudo: not through sudo: $(cat "$CALLS")"
echo "install-deps.sh: all cases pass"
