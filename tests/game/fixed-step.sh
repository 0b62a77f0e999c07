#!/usr/bin/env bash
# End to end: with --fixed-step every headless frame is 1/60 s of game time, so --seconds and a
# script's times count frames, however slow the machine. On the first session's board a drag of
# two fingers (multi-touch is off, so they pan as one) moves the page up.
# Usage: fixed-step.sh GLIMMERFOLD SCENE_PROBE
set -euo pipefail
game=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

cat >"$work/pan.txt" <<'SCRIPT'
8.0 press 600 1300
8.0 press 700 1300 finger=1
8.1 move 600 1200
8.1 move 700 1200 finger=1
8.2 move 600 1100
8.2 move 700 1100 finger=1
8.3 move 600 1000
8.3 move 700 1000 finger=1
8.5 release
8.5 release finger=1
SCRIPT

for run in still pan; do
  script=()
  [ "$run" = pan ] && script=(--script "$work/pan.txt")
  out=$("$game" --headless --fixed-step --data-dir "$work/$run" --seconds 10 --screenshot "$work/$run.png" "${script[@]}" \
    2>"$work/$run.log" | tail -n 1)
  echo "$run: $out"
  # 600 frames of play, then the quit's own frame.
  [[ "$out" == *"stopped after 601 frames: time limit reached (scenes: Boot, Game)"* ]] ||
    fail "$run: 10 s of fixed steps should be 600 frames on the board"
done

# Spots of the 1242 x 2208 frame on the page's orange build sticker: the drag up moves the page
# up as far as the board's limit lets it (the page is as wide as the view, so it cannot go sideways),
# so the sticker leaves the lower spot and covers the upper one.
spot() {
  local png=$1 x=$2 y=$3 r=$4 g=$5 b=$6 R G B
  read -r R G B _ < <("$probe" pixel "$png" "$x" "$y")
  near "$R" "$r" && near "$G" "$g" && near "$B" "$b" || fail "$png at $x,$y is $R $G $B, not $r $g $b"
}
spot "$work/still.png" 370 1490 255 179 71
spot "$work/still.png" 370 1260 213 213 213
spot "$work/pan.png" 370 1490 213 213 213
spot "$work/pan.png" 370 1260 255 179 71
echo "fixed-step: ok"
