#!/usr/bin/env bash
# End to end: the free prize in Normal level 1 (--level main:1). The first session's screenshot
# shows the HUD's free prize button; 29 placed stickers are then written into its stored settings
# from outside. In the second session the solve script's first drag places the 30th sticker, a tap
# on the button opens the popup, its claim button plays the desktop host's simulated video, and a
# tap anywhere opens the gift that popped in, which reveals the prize. The stored settings then hold
# the counter, the first tier claimed and one power-up more; the last screenshot shows the prize.
# Usage: free-prize.sh GLIMMERFOLD SCENE_PROBE SOLVE_SCRIPT
set -euo pipefail
game=$1
probe=$2
solve=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }
db="$work/data/settings.db"
# A value of the main save, "" when absent.
main_value() { sqlite3 "$db" "SELECT json_extract(value, '\$.$1') FROM prefs WHERE key = 'Glimmerfold_UserMainServer'"; }
powerups() {
  local total=0 type
  for type in Hint Compass Clock; do total=$(( total + $(main_value "powerups$type" | sed 's/^$/0/') )); done
  echo "$total"
}

# Spots of a 1242 x 2208 screenshot: x y r g b what.
spots() {
  local label=$1 png=$2 x y r g b name R G B
  while read -r x y r g b name; do
    [[ -z "$x" ]] && continue
    read -r R G B _ < <("$probe" pixel "$png" "$x" "$y")
    near "$R" "$r" && near "$G" "$g" && near "$B" "$b" ||
      fail "$label: $name at $x,$y is $R $G $B, not $r $g $b"
  done
}
entered() { grep '^glimmerfold: scenes entered: ' | sed 's/^glimmerfold: scenes entered: //'; }
run() { "$game" --headless --fixed-step --data-dir "$work/data" --level main:1 "$@" 2>>"$work/log"; }

# The button below the top bar's left corner; the popup's claim button below its bar.
button="140 370"
claim="621 1434"

out=$(run --seconds 7 --screenshot "$work/hud.png")
[[ "$(entered <<<"$out")" == "Boot, Game" ]] || fail "run 1: $out"
spots "run 1" "$work/hud.png" <<SPOTS
105 400 235 95 110 the button's gift
140 330 255 214 80 the gift's ribbon
70 431 115 204 128 the bar's head start
40 1200 48 76 120 the board's background
300 700 224 224 224 the grey page
SPOTS

sqlite3 "$db" "UPDATE prefs SET value = json_set(value, '\$.sticker_counter', '29') WHERE key = 'Glimmerfold_UserMainServer'"
[ "$(main_value sticker_counter)" = 29 ] || fail "the counter was not stored"
[ "$(main_value freeprize_claimedtier1)" != True ] || fail "run 1: the first tier is claimed"
before=$(powerups)

# The 30th sticker at 8.5 s; the popup at 10 s; the claim's video from 11 s to 14 s, the gift's
# pop-in until 14.75 s; the tap at 15.5 s opens it, the lid and the rest reveal the prize at 16.75 s.
{
  grep -m1 ' drag ' "$solve"
  echo "10.0 tap $button"
  echo "11.0 tap $claim"
  echo "15.5 tap 621 300"
} >"$work/claim.txt"
out=$(run --seconds 17.5 --script "$work/claim.txt" --screenshot "$work/prize.png")
[[ "$(entered <<<"$out")" == "Boot, Game" ]] || fail "run 2: $out"
[ "$(main_value sticker_counter)" = 30 ] || fail "run 2: the placement did not count: $(main_value sticker_counter)"
[ "$(main_value freeprize_claimedtier1)" = True ] || fail "run 2: the first tier is not stored as claimed"
[ "$(main_value freeprize_claimedtier2)" != True ] || fail "run 2: the second tier is claimed"
[ "$(powerups)" = $(( before + 1 )) ] || fail "run 2: power-ups $(powerups), not $before + 1"
grep -q "rewarded clip completed" "$work/log" || fail "run 2: no video played for the claim"
spots "run 2" "$work/prize.png" <<SPOTS
250 1000 255 203 68 the prize's ring
400 1100 255 236 193 the prize's backing
380 1500 230 153 64 the triple button
900 1500 255 247 230 the popup's window
40 1200 2 2 4 the board's background under the result's overlay
105 400 7 3 3 the HUD's gift under the result's overlay
SPOTS
echo "free prize: the HUD's button; the 30th sticker, the claim's video and the opened gift granted one power-up"
