#!/usr/bin/env bash
# The real quorvex keeps its log: started on the offscreen platform with a scratch settings
# store, application folder and state folder, it paints its window and ends (the start-up
# probe); its log then holds the start, the options it read and the exit, and its stderr the
# same lines.
#   program-log-test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/store/SOFTWARE/Quorlabs/Quorvex/"{General,Events,"IDv Tags"} "$work/app" "$work/state"
QT_QPA_PLATFORM=offscreen QUORVEX_REGISTRY_ROOT=$work/store QUORVEX_APP_FOLDER=$work/app \
  XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config QUORVEX_REPORT_FIRST_PAINT=1 \
  timeout 60 "$build/quorvex/quorvex" > "$work/out" 2> "$work/err" || fail "quorvex: exit $? ($(cat "$work/err"))"
log=$work/state/quorvex/quorvex.log
[ -s "$log" ] || fail "no log at $log"
for line in "info quorvex.startup: Quorvex 1.0.4 starts, pid" \
            "info quorvex.startup: Options read; lists folder $work/app/Main/" \
            "info quorvex.startup: Exits with status 0"; do
  grep -qF "$line" "$log" || fail "the log lacks \"$line\": $(cat "$log")"
done
grep -qF "Options read; lists folder" "$work/err" || fail "stderr lacks the log lines: $(cat "$work/err")"
echo "quorvex.log: $(wc -l < "$log") lines, start, options and exit"
