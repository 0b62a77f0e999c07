#!/usr/bin/env bash
# End to end: on a fresh data folder the first session's Normal level 1 is solved by the drags of
# its solve script (each sticker from its tray cell onto its slot) and won; the stored settings,
# read from outside, hold the completed level and its placed stickers, and the screenshot after the
# reveal shows the result screen, whose download button (after the desktop host's simulated video)
# writes the finished picture into the album under the data folder. A second run pans the board with two fingers after the first drag (multi-touch
# is off, so they pan as one), still wins, and taps the result's Menu button, which ends in the menu.
# Usage: solve-normal-1.sh GLIMMERFOLD SOLVE_SCRIPT SCENE_PROBE
set -euo pipefail
game=$1
solve=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# wins LABEL SCRIPT SECONDS SCENES
wins() {
  local label=$1 script=$2 seconds=$3 scenes=$4 dir="$work/$1" out blob
  out=$("$game" --headless --fixed-step --data-dir "$dir" --script "$script" --seconds "$seconds" \
    --screenshot "$dir.png" 2>"$dir.log" | tail -n 1)
  echo "$label: $out"
  [[ "$out" == *"(scenes: $scenes)"* ]] || fail "$label: the run should end in $scenes"
  blob=$(value "$dir" Glimmerfold_UserSecondServer)
  [[ "$blob" == *'"level_main_1":"1"'* ]] || fail "$label: the level state lacks level_main_1 = 1: $blob"
  blob=$(value "$dir" Glimmerfold_UserMainServer)
  [[ "$blob" == *'"level_main_completed":"1"'* ]] || fail "$label: the main save lacks level_main_completed = 1: $blob"
  blob=$(value "$dir" UserLocal)
  [[ "$blob" == *'"world_info_1":'*'\"placedStickers\":[0,1,2,3,4,5]'* ]] ||
    fail "$label: UserLocal lacks world_info_1 with stickers 0-5: $blob"
}

# The win at about 16 s, the reveal until about 18.5 s, the result screen at about 22.5 s, its
# buttons up before 27 s; the download's video ends 3 s after its tap.
{
  cat "$solve"
  echo "27.0 tap 1020 444"
} >"$work/download.txt"
wins solve "$work/download.txt" 34 "Boot, Game"
shopt -s nullglob
album=("$work"/solve/DCIM/Camera/image_*.png)
shopt -u nullglob
(( ${#album[@]} == 1 )) || fail "the album should hold one picture: ${album[*]:-none}"
# The PNG header's width and height: the page framed across the portrait screen, upright.
read -r aw ah < <(od -An -tu1 -j16 -N8 "${album[0]}" |
  awk '{print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8}')
(( aw == 1242 && ah > 1690 && ah < 1725 )) || fail "the album picture is $aw x $ah, not the framed page"
# Placed stickers of the finished picture: the first heart and the house.
expect_pixel "${album[0]}" 305 225 255 111 145 "the album picture's heart"
expect_pixel "${album[0]}" 900 1100 224 120 90 "the album picture's house"
# The background coloured by the win's reveal: the sky blue and the grass green, not grey.
expect_pixel "${album[0]}" 621 531 159 216 240 "the album picture's sky"
expect_pixel "${album[0]}" 621 1500 140 198 106 "the album picture's grass"
grep -q "Save album Success" "$work/solve.log" || fail "the capture did not end on the saver's success"
# Frame pixels (1242 x 2208) of the result screen after its reveal: the board, the completed
# mark and the Menu button.
expect_pixel "$work/solve.png" 200 1400 252 242 219 "the result board"
expect_pixel "$work/solve.png" 951 1124 76 175 80 "the completed mark"
expect_pixel "$work/solve.png" 700 2060 82 153 242 "the Menu button"

# Up and back down after the first drag (the book lesson holds the camera still until its sticker
# is placed), so the slots are where the solve script expects; the later drags come 1.5 s later.
{
  grep -m 1 ' drag ' "$solve"
  cat <<'PAN'
8.8 press 500 980
8.8 press 600 980 finger=1
8.9 move 500 940
8.9 move 600 940 finger=1
9.0 move 500 900
9.0 move 600 900 finger=1
9.1 release
9.1 release finger=1
9.5 press 500 900
9.5 press 600 900 finger=1
9.6 move 500 940
9.6 move 600 940 finger=1
9.7 move 500 980
9.7 move 600 980 finger=1
9.8 release
9.8 release finger=1
PAN
  grep ' drag ' "$solve" | tail -n +2 | awk '{ $1 = sprintf("%.2f", $1 + 1.5); print }'
  echo "28.5 tap 881 2004"
  echo "29.0 tap 881 2004"
} >"$work/pan.txt"
wins pan-first "$work/pan.txt" 34.5 "Boot, Menu"
echo "solve-normal-1: ok"
