#!/usr/bin/env bash
# End to end: the shipped configuration runs without the debug flag, so the HUD's cheat panel is
# not there. The first session's Normal level 1 is tapped where the panel's Z, X and C buttons
# would be (content/scripts/cheat-taps.txt): the screenshot shows the page's white border at
# those places, not the grey buttons, and the stored settings hold no placed sticker.
# Usage: debug-cheats.sh GLIMMERFOLD SCENE_PROBE TAP_SCRIPT
set -euo pipefail
game=$1
probe=$2
taps=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

out=$("$game" --headless --fixed-step --data-dir "$work" --script "$taps" --seconds 9 \
  --screenshot "$work/shot.png" 2>"$work/log" | tail -n 1)
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "the first session did not play: $out"
# Beside the buttons' letters.
for y in 954 1104 1254; do expect_pixel "$work/shot.png" 1130 "$y" 255 255 255 "the page border where a cheat button would be"; done
counter=$(sqlite3 "$work/settings.db" "SELECT json_extract(value, '\$.sticker_counter') FROM prefs WHERE key = 'Glimmerfold_UserMainServer'")
[ -z "$counter" ] || [ "$counter" = 0 ] || fail "the taps placed stickers: sticker_counter $counter"
local_blob=$(value "$work" Glimmerfold_UserLocal)
if grep -qE 'placedStickers[\\"]*:\[[0-9]' <<<"$local_blob"; then fail "the taps placed stickers: $local_blob"; fi
echo "debug cheats: no panel and nothing placed without the debug flag"
