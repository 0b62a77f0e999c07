#!/usr/bin/env bash
# End to end: Daily level 1 opened with --level on a fresh data folder is won by the taps of its
# peel script (one miss on the bare page, then every sticker the tray asks for); the screenshot
# shows the result screen, and the stored settings, read from outside after exit, hold the Daily
# score under today's calendar day and the first peel ever ("first_play_daily").
# Usage: peel-daily-1.sh GLIMMERFOLD PEEL_SCRIPT SCENE_PROBE
set -euo pipefail
game=$1
script=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# The last tap at 23 s, its reveal and the win by 25 s, the result screen up before 32 s.
before=$(( $(date -u +%s) / 86400 ))
out=$("$game" --headless --fixed-step --data-dir "$work/data" --level daily:1 --script "$script" --seconds 32 \
  --screenshot "$work/won.png" 2>"$work/log" | tail -n 1)
after=$(( $(date -u +%s) / 86400 ))
echo "peel: $out"
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "the run should end in Boot, Game: $out"
# The result screen's board, its completed mark and its Menu button (frame pixels of 1242 x 2208).
expect_pixel "$work/won.png" 200 1400 252 242 219 "the result board"
expect_pixel "$work/won.png" 951 1124 76 175 80 "the completed mark"
expect_pixel "$work/won.png" 700 2060 82 153 242 "the Menu button"

blob=$(value "$work/data" Glimmerfold_UserSecondServer)
score=""
for day in "$before" "$after"; do  # a run across midnight
  [[ "$blob" =~ \"level_daily_$day\":\"([0-9]+)\" ]] && score=${BASH_REMATCH[1]}
done
[[ -n "$score" ]] && (( score > 0 )) || fail "no Daily score above 0 under day $before: $blob"
[[ "$(value "$work/data" Glimmerfold_UserMainServer)" == *'"first_play_daily":"True"'* ]] ||
  fail "the first peel is not stored: $(value "$work/data" Glimmerfold_UserMainServer)"
echo "peel-daily-1: ok"
