#!/usr/bin/env bash
# End to end: the HUD's power-up buttons in a level opened by --level main:2, driven by
# content/scripts/powerups.txt and read from outside, against the development server. A player
# holding three of each taps the hint once and the clock twice: the stored settings hold 2 hints,
# 1 clock and the 3 compasses untouched, the log has the clock's line and the countdown's 300 s
# more twice, and the server received the spends as the game panel's cost. A fresh player runs
# content/scripts/powerups-video.txt: the empty compass button's video (the desktop host's simulated
# one) grants a compass, which the player then uses: none is stored, and the server received the
# game panel's video grant and then its cost.
# Usage: powerups.sh GLIMMERFOLD DEVSERVER SCENE_PROBE TAP_SCRIPT VIDEO_SCRIPT
set -euo pipefail
game=$1
devserver=$2
probe=$3
taps=$4
video=$5
work=$(mktemp -d)
server_pid=""
port=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
# shellcheck source=devserver.sh
source "$(dirname "$0")/devserver.sh"
main_save() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = 'Glimmerfold_UserMainServer'"; }
stock() { sqlite3 "$1/settings.db" "SELECT json_extract(value, '\$.powerups$2') FROM prefs WHERE key = 'Glimmerfold_UserMainServer'"; }
run() { "$game" --headless --fixed-step --data-dir "$@" | tail -n 1; }

start_devserver "$devserver"
server=(--server "http://127.0.0.1:$port/")

# Spending: a first session makes the save, which then holds three of each.
spend="$work/spend"
run "$spend" --seconds 2 "${server[@]}" >/dev/null 2>&1
[ -n "$(main_save "$spend")" ] || fail "the first session stored no main save"
sqlite3 "$spend/settings.db" "UPDATE prefs SET value = json_set(value, '\$.powerupsHint', '3', '\$.powerupsClock', '3',
  '\$.powerupsCompass', '3') WHERE key = 'Glimmerfold_UserMainServer'"
out=$(run "$spend" --level main:2 --script "$taps" --seconds 11 "${server[@]}" 2>"$work/spend.log")
echo "spend: $out"
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "spend: the run should stay in Game"
for want in Hint:2 Clock:1 Compass:3; do
  [ "$(stock "$spend" "${want%%:*}")" = "${want#*:}" ] ||
    fail "spend: ${want%%:*} stock is $(stock "$spend" "${want%%:*}"), not ${want#*:}"
done
[ "$(grep -c "InGame PowerupClock Clicked : Use Clock" "$work/spend.log")" = 2 ] || fail "spend: the clock's line is not there twice"
[ "$(grep -c "Add GameTime time:300" "$work/spend.log")" = 2 ] || fail "spend: the countdown did not gain 300 s twice"

# The flows of one goods kind the server kept, in order: "action|source|eventType|num|balance".
flows() {
  "$probe" events "$port" app/events/consumeOutputEvents >"$work/flows.json"
  sqlite3 :memory: "SELECT json_extract(e.value, '\$.action'), json_extract(e.value, '\$.source'),
      json_extract(e.value, '\$.eventType'), json_extract(c.value, '\$.num'), json_extract(c.value, '\$.balance')
    FROM json_each(readfile('$work/flows.json')) e, json_each(json_extract(e.value, '\$.content')) c
    WHERE json_extract(c.value, '\$.goods') = '$1' ORDER BY e.key"
}
[ "$(flows prop_magnifier)" = "cost|game_panel|cost|1|2" ] || fail "spend: the hint's flow: $(flows prop_magnifier)"
[ "$(flows prop_addtime)" = $'cost|game_panel|cost|1|2\ncost|game_panel|cost|1|1' ] ||
  fail "spend: the clocks' flows: $(flows prop_addtime)"

# The advertisement: a fresh player refills the empty compass button by video and uses the compass.
ads="$work/ads"
out=$(run "$ads" --level main:2 --script "$video" --seconds 17 "${server[@]}" 2>"$work/ads.log")
echo "ads: $out"
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "ads: the run should stay in Game"
grep -q "rewarded clip completed" "$work/ads.log" || fail "ads: no video was played"
[ "$(stock "$ads" Compass)" = 0 ] || fail "ads: $(stock "$ads" Compass) compasses left, not 0"
[ "$(flows prop_compass)" = $'video_get|game_panel|output|1|1\ncost|game_panel|cost|1|0' ] ||
  fail "ads: the compass's flows: $(flows prop_compass)"
echo "powerups: ok"
