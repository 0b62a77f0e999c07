#!/usr/bin/env bash
# End to end: the second session opens the menu on the home page's Normal list with the level
# cards' thumbnails; a tap on Normal level 1's card spends one energy, selects "main" 1 and plays
# it; once level 1 is won (its solve script), the same tap stays in the menu and spends nothing
# (it opens the replay dialog). Screenshots are probed from outside.
# Usage: menu-cards.sh GLIMMERFOLD SCENE_PROBE SOLVE_SCRIPT
set -euo pipefail
game=$1
probe=$2
solve=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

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

# Normal level 1's card as the menu lays it out: the first card of the Normal list.
card_x=620
card_y=640
menu_spots() {
  spots "$1" "$2" <<SPOTS
370 230 250 184 84 the Normal sub-tab's highlight
1000 200 237 214 178 the Hard sub-tab, not highlighted
300 800 213 213 213 Normal 1's white thumbnail
$card_x $card_y 252 242 219 Normal 1's card
620 1240 182 171 152 Normal 2's locked card
200 2100 140 107 82 the main tab bar
SPOTS
}
board_spots() {
  spots "$1" "$2" <<'SPOTS'
40 1100 48 76 120 the board's background
100 1100 255 255 255 the page's border
620 400 224 224 224 Normal 1's grey page
SPOTS
}
entered() { grep '^glimmerfold: scenes entered: ' | sed 's/^glimmerfold: scenes entered: //'; }
echo "6.0 tap $card_x $card_y" >"$work/tap.txt"

# Run 1: the first session plays Normal 1.
dir="$work/fresh"
out=$("$game" --headless --data-dir "$dir" --seconds 3 2>"$work/run1.log")
[[ "$(entered <<<"$out")" == "Boot, Game" ]] || fail "run 1: $out"

# Run 2: the second session opens the menu.
out=$("$game" --headless --fixed-step --data-dir "$dir" --seconds 6 --screenshot "$work/menu.png" 2>"$work/run2.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "run 2: $out"
menu_spots "run 2" "$work/menu.png"

# Run 3: a tap on the card plays the level for one energy.
before=$(value "$dir" Glimmerfold_nowEnergyNumName)
out=$("$game" --headless --fixed-step --data-dir "$dir" --seconds 11 --script "$work/tap.txt" \
  --screenshot "$work/game.png" 2>"$work/run3.log")
[[ "$(entered <<<"$out")" == "Boot, Menu, Game" ]] || fail "run 3: $out"
after=$(value "$dir" Glimmerfold_nowEnergyNumName)
(( after == before - 1 )) || fail "run 3: energy went from $before to $after"
blob=$(value "$dir" Glimmerfold_UserMainServer)
[[ "$blob" == *'"level_main":"1"'* ]] || fail "run 3: \"main\" 1 is not the selected level: $blob"
board_spots "run 3" "$work/game.png"

# A won level 1: the same tap opens the replay dialog instead, which starts nothing by itself.
dir="$work/won"
out=$("$game" --headless --fixed-step --data-dir "$dir" --script "$solve" --seconds 20 2>"$work/solve.log")
blob=$(value "$dir" Glimmerfold_UserMainServer)
[[ "$blob" == *'"level_main_completed":"1"'* ]] || fail "solve: level 1 is not won: $out"
before=$(value "$dir" Glimmerfold_nowEnergyNumName)
out=$("$game" --headless --fixed-step --data-dir "$dir" --seconds 7.5 --script "$work/tap.txt" \
  --screenshot "$work/replay.png" 2>"$work/replay.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "replay: the tap left the menu: $out"
after=$(value "$dir" Glimmerfold_nowEnergyNumName)
(( after == before )) || fail "replay: energy went from $before to $after"
spots "replay" "$work/replay.png" <<'SPOTS'
620 700 252 242 219 the replay dialog's panel
400 1485 115 179 89 its Replay button
840 1485 102 140 204 its Preview button
620 1635 230 153 64 its Save picture button
SPOTS
echo "menu-cards: ok"
