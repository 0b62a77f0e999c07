#!/usr/bin/env bash
# End to end: a new player's first level (Normal 1, an empty picture) shows the book lesson. On a
# fresh data folder the hand runs from the first tray cell to its slot while nothing is stored;
# the solve script's first drag places that sticker, which stores the lesson as done at level 1.
# Usage: book-tutorial.sh GLIMMERFOLD SOLVE_SCRIPT SCENE_PROBE
set -euo pipefail
game=$1
solve=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

# 7 s in, before any input: the white hand over the heart's slot, where the page is grey (224).
out=$("$game" --headless --fixed-step --data-dir "$work/shown" --seconds 7 --screenshot "$work/shown.png" \
  2>"$work/shown.log" | tail -n 1)
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "the first session should open Game: $out"
read -r R G B _ < <("$probe" pixel "$work/shown.png" 370 560)
near "$R" 255 && near "$G" 255 && near "$B" 255 || fail "no hand on the heart's slot at 370,560: $R $G $B"
blob=$(value "$work/shown" Glimmerfold_UserMainServer)
[[ "$blob" != *'"TutorialBook":"True"'* ]] || fail "the lesson is stored as done before anything was placed: $blob"

# The first drag of the solve script: the lesson's sticker.
grep -m 1 ' drag ' "$solve" >"$work/first.txt"
out=$("$game" --headless --fixed-step --data-dir "$work/placed" --script "$work/first.txt" --seconds 10 \
  2>"$work/placed.log" | tail -n 1)
[[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "the placing run should stay in Game: $out"
blob=$(value "$work/placed" Glimmerfold_UserMainServer)
[[ "$blob" == *'"TutorialBook":"True"'* && "$blob" == *'"TutorialBookCompletedAt":"1"'* ]] ||
  fail "the placement did not store the lesson as done at level 1: $blob"
echo "book-tutorial: ok"
