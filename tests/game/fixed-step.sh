#!/usr/bin/env bash
# End to end: with --fixed-step every headless frame is 1/60 s of game time, so --seconds and a
# script's times count frames, however slow the machine. On the first session's board, once the
# book lesson's sticker is placed (the lesson holds the camera still until then), a drag of two
# fingers (multi-touch is off, so they pan as one) moves the page up.
# Usage: fixed-step.sh GLIMMERFOLD SCENE_PROBE SOLVE_SCRIPT
set -euo pipefail
game=$1
probe=$2
solve=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

# Both runs place the lesson's sticker (the solve script's first drag, 8.0 to 8.5 s).
grep -m 1 ' drag ' "$solve" >"$work/still.txt"
{
  cat "$work/still.txt"
  cat <<'SCRIPT'
9.0 press 600 1300
9.0 press 700 1300 finger=1
9.1 move 600 1200
9.1 move 700 1200 finger=1
9.2 move 600 1100
9.2 move 700 1100 finger=1
9.3 move 600 1000
9.3 move 700 1000 finger=1
9.5 release
9.5 release finger=1
SCRIPT
} >"$work/pan.txt"

for run in still pan; do
  out=$("$game" --headless --fixed-step --data-dir "$work/$run" --seconds 10 --screenshot "$work/$run.png" --script "$work/$run.txt" \
    2>"$work/$run.log" | tail -n 1)
  echo "$run: $out"
  # 600 frames of play, then the quit's own frame.
  [[ "$out" == *"stopped after 601 frames: time limit reached (scenes: Boot, Game)"* ]] ||
    fail "$run: 10 s of fixed steps should be 600 frames on the board"
done

# Spots of the 1242 x 2208 frame on the placed pink heart: the drag up moves the page up as far
# as the board's limit lets it (the page is as wide as the view, so it cannot go sideways), so the
# heart's lower part leaves the lower spot (the grey page shows) and covers the upper one.
spot() {
  local png=$1 x=$2 y=$3 r=$4 g=$5 b=$6 R G B
  read -r R G B _ < <("$probe" pixel "$png" "$x" "$y")
  near "$R" "$r" && near "$G" "$g" && near "$B" "$b" || fail "$png at $x,$y is $R $G $B, not $r $g $b"
}
spot "$work/still.png" 367 510 255 111 145
spot "$work/pan.png" 367 510 224 224 224
spot "$work/pan.png" 367 440 255 111 145
echo "fixed-step: ok"
