#!/usr/bin/env bash
# The installer step into a scratch prefix and store: it lays out the settings root and the
# application folder, keeps stored values when run again, and the installed program starts
# (reaching the point where it has read its options) on the offscreen platform.
#   install-step-test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export QUORVEX_PREFIX=$work/app QUORVEX_REGISTRY_ROOT=$work/store
bash scripts/install.sh "$build" > "$work/install.log"
root="$work/store/SOFTWARE/Quorlabs/Quorvex"
for subkey in General Events "IDv Tags"; do
  [ -d "$root/$subkey" ] || fail "subkey $subkey missing"
done
[ -x "$work/app/quorvex" ] || fail "program not installed"
[ -f "$work/app/sound/notify.wav" ] || fail "end sound not installed"

printf 'string\n1\0' > "$root/General/chkDisplaySplash"
bash scripts/install.sh "$build" > "$work/install.log"
[ "$(head -c 8 "$root/General/chkDisplaySplash")" = "$(printf 'string\n1')" ] || fail "a second install lost a stored value"

# Started, the program reads its options: the default lists folder and the path history appear.
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config "$work/app/quorvex" > "$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  [ -f "$work/app/PathHistory" ] && break
  kill -0 "$pid" 2>/dev/null || fail "quorvex ended early: $(cat "$work/run.log")"
  sleep 0.05
done
[ -d "$work/app/Main" ] || fail "lists folder not created"
grep -q "$work/app/Main/" "$work/app/PathHistory" || fail "lists folder not in the path history"
kill -0 "$pid" 2>/dev/null || fail "quorvex did not keep running: $(cat "$work/run.log")"
echo "install step ok"
