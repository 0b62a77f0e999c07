#!/usr/bin/env bash
# End to end: Premium 3, opened with --level on a fresh data folder, is a page of three comic
# strips opening at 0, 10 and 25 placed stickers. Its script drags the ten stickers of the first
# strip (the first of them under the book lesson); the stored settings, read from outside, hold
# the ten placed stickers and the completed book lesson, and the screenshot shows the first strip
# coloured in, the second uncovered with its empty slots and the third still under its cover.
# Usage: comic-strips.sh GLIMMERFOLD SCRIPT SCENE_PROBE
set -euo pipefail
game=$1
script=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

out=$("$game" --headless --fixed-step --data-dir "$work/run" --level premium:3 --script "$script" --seconds 27 \
  --screenshot "$work/shot.png" 2>"$work/run.log" | tail -n 1)
echo "comic strips: $out"
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "the run should end in the level: $out"
blob=$(value "$work/run" UserLocal)
[[ "$blob" == *'"premium_world_info_3":'*'\"placedStickers\":[0,1,2,3,4,5,6,7,8,9]'* ]] ||
  fail "UserLocal lacks premium_world_info_3 with stickers 0-9: $blob"
blob=$(value "$work/run" Glimmerfold_UserMainServer)
[[ "$blob" == *'"TutorialBook":"True"'* && "$blob" == *'"TutorialBookCompletedAt":"1"'* ]] ||
  fail "the book lesson taught on the first sticker is not stored: $blob"
# Frame pixels (1242 x 2208) after the first strip's reveal, the camera on that strip: its sky and
# grass in colour; the second strip's page grey (its cover gone); the third's striped cover.
expect_pixel "$work/shot.png" 622 303 159 216 240 "the first strip's sky"
expect_pixel "$work/shot.png" 455 561 140 198 106 "the first strip's grass"
expect_pixel "$work/shot.png" 152 1183 220 220 220 "the second strip's grey page"
expect_pixel "$work/shot.png" 300 1520 205 196 183 "the third strip's cover"
echo "comic-strips: ok"
