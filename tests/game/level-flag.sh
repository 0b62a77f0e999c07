#!/usr/bin/env bash
# End to end: --level MODE:N opens that level in "Game" in place of the session's first scene.
# A second session (which would open the menu) with main:2 plays Normal level 2; daily:1 opens
# Daily level 1 on today's calendar day (the day's opened flag is stored); bad values stop at once.
# Usage: level-flag.sh GLIMMERFOLD
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
run() { "$game" --headless --fixed-step --seconds 6 --data-dir "$@" 2>/dev/null | tail -n 1; }

out=$(run "$work/main")
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "first session: $out"
out=$(run "$work/main" --level main:2)
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "main:2 on the second session should open Game: $out"
[ "$(value "$work/main" Glimmerfold_tq_cur_level)" = 2 ] || fail "main:2 did not start Normal level 2"
[[ "$(value "$work/main" Glimmerfold_UserMainServer)" == *'"level_main":"2"'* ]] || fail "main:2 is not the stored selection"

out=$(run "$work/daily" --level daily:1)
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "daily:1: $out"
[ "$(value "$work/daily" Glimmerfold_LastGameLevelModeName)" = daily ] || fail "daily:1 did not start a Daily level"
today=$(( $(date -u +%s) / 86400 ))
blob=$(value "$work/daily" Glimmerfold_UserMainServer)
[[ "$blob" == *"\"open_dc_$today\":\"True\""* || "$blob" == *"\"open_dc_$(( today - 1 ))\":\"True\""* ]] ||
  fail "daily:1 was not opened on today's day $today: $blob"  # (or yesterday: a run across midnight)

for bad in main:0 main:2x nosuchmode:1 main; do
  rc=0; "$game" --headless --frames 1 --data-dir "$work/bad" --level "$bad" >/dev/null 2>&1 || rc=$?
  [ "$rc" = 2 ] || fail "--level $bad should be refused (exit $rc)"
done
echo "level flag: main:2 and daily:1 opened, bad values refused"
