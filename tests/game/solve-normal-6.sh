#!/usr/bin/env bash
# End to end: --level main:6 opens Normal 6, whose house opens a nested room. Its solve script
# places the meadow's stickers by drags, taps the placed house, which opens the room over the board,
# and fills the room from the same tray; the room colours in, its star grows in and the room
# closes by itself, and the level is won. Checked from outside: the stored settings hold the won
# level with every sticker placed (the room's too), the log the room's custom completion, and a
# screenshot taken while the star shows has it at the room's screen place, centred 85 px below
# 60 % of the screen height.
# Usage: solve-normal-6.sh GLIMMERFOLD SOLVE_SCRIPT SCENE_PROBE
set -euo pipefail
game=$1
solve=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"
grep -q " tap " "$solve" || fail "the solve script opens no nested book"
# The room's last sticker goes down at the end of its drag (0.5 s); the room is coloured 3 s later,
# its star grows in over 1 s and the room closes 2 s after the colours.
last=$(awk '/# sticker 9$/ { print $1 }' "$solve")
[ -n "$last" ] || fail "the solve script places no sticker 9"
star=$(awk -v t="$last" 'BEGIN { printf "%.2f", t + 0.5 + 3 + 1.3 }')
dir="$work/run"
# The script plays as a player who has had the nested-book lesson (pagesolve --lessons-done): a
# first short session makes the stores, then the lesson is marked done in them.
"$game" --headless --fixed-step --frames 30 --level main:6 --data-dir "$dir" >/dev/null 2>&1
sqlite3 "$dir/settings.db" "UPDATE prefs SET value = json_set(value, '\$.TutorialNestedBook', 'True') WHERE key = 'Glimmerfold_UserMainServer'"
[[ "$(value "$dir" Glimmerfold_UserMainServer)" == *'"TutorialNestedBook":"True"'* ]] || fail "the lesson could not be marked done"
out=$("$game" --headless --fixed-step --log --level main:6 --data-dir "$dir" --script "$solve" --seconds "$star" \
  --screenshot "$dir.png" 2>"$dir.log" | tail -n 1)
echo "normal 6: $out"
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "the run should end in Boot, Game"

# Won, with every sticker placed: the meadow's (6 is the build sticker) and the room's 7, 8, 9.
blob=$(value "$dir" Glimmerfold_UserSecondServer)
[[ "$blob" == *'"level_main_6":"1"'* ]] || fail "the level state lacks level_main_6 = 1: $blob"
blob=$(value "$dir" UserLocal)
[[ "$blob" == *'"world_info_6":'*'\"placedStickers\":[0,1,2,3,4,5,7,8,9]'* ]] ||
  fail "UserLocal lacks world_info_6 with stickers 0-5 and 7-9: $blob"
grep -q "custom nested completion of sticker 2" "$dir.log" || fail "the room's custom completion did not run"
# Frame pixels (y down) of the room's centre, (1242 / 2, 2208 - (0.6 x 2208 - 85)): the star, and
# beside it the room's wall in colour.
expect_pixel "$dir.png" 621 969 255 210 63 "the room's star"
expect_pixel "$dir.png" 500 969 246 227 197 "the room's coloured wall"
expect_pixel "$dir.png" 740 969 246 227 197 "the room's coloured wall"
echo "solve-normal-6: ok"
