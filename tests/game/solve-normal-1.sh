#!/usr/bin/env bash
# End to end: on a fresh data folder the first session's Normal level 1 is solved by the drags of
# its solve script (each sticker from its tray cell onto its slot) and won; the stored settings,
# read from outside, hold the completed level and its placed stickers. A second run pans the
# board with two fingers first (multi-touch is off, so they pan as one) and still wins. Each run's
# last frame shows the won picture coloured: the sky blue and the grass green, not grey.
# Usage: solve-normal-1.sh GLIMMERFOLD SOLVE_SCRIPT PROBE
set -euo pipefail
game=$1
solve=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
near() { (( $1 - $2 < 12 && $2 - $1 < 12 )); }
# A spot of the 1242 x 2208 frame, as the finished camera frames the page.
spot() {
  local png=$1 what=$2 x=$3 y=$4 r=$5 g=$6 b=$7 R G B
  read -r R G B _ < <("$probe" pixel "$png" "$x" "$y")
  near "$R" "$r" && near "$G" "$g" && near "$B" "$b" || fail "$png: the $what at $x,$y is $R $G $B, not $r $g $b"
}

wins() {
  local label=$1 script=$2 dir="$work/$1" out blob
  out=$("$game" --headless --fixed-step --data-dir "$dir" --script "$script" --seconds 25 --screenshot "$dir.png" 2>"$dir.log" | tail -n 1)
  echo "$label: $out"
  [[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "$label: the first session should play Game"
  blob=$(value "$dir" Glimmerfold_UserSecondServer)
  [[ "$blob" == *'"level_main_1":"1"'* ]] || fail "$label: the level state lacks level_main_1 = 1: $blob"
  blob=$(value "$dir" Glimmerfold_UserMainServer)
  [[ "$blob" == *'"level_main_completed":"1"'* ]] || fail "$label: the main save lacks level_main_completed = 1: $blob"
  blob=$(value "$dir" UserLocal)
  [[ "$blob" == *'"world_info_1":'*'\"placedStickers\":[0,1,2,3,4,5]'* ]] ||
    fail "$label: UserLocal lacks world_info_1 with stickers 0-5: $blob"
  spot "$dir.png" sky 621 531 159 216 240
  spot "$dir.png" grass 621 1668 140 198 106
}

wins solve "$solve"

# Up and back down, both before the first drag, so the slots are where the solve script expects.
{
  cat <<'PAN'
6.2 press 500 980
6.2 press 600 980 finger=1
6.3 move 500 940
6.3 move 600 940 finger=1
6.4 move 500 900
6.4 move 600 900 finger=1
6.5 release
6.5 release finger=1
6.9 press 500 900
6.9 press 600 900 finger=1
7.0 move 500 940
7.0 move 600 940 finger=1
7.1 move 500 980
7.1 move 600 980 finger=1
7.2 release
7.2 release finger=1
PAN
  cat "$solve"
} >"$work/pan.txt"
wins pan-first "$work/pan.txt"
echo "solve-normal-1: ok"
