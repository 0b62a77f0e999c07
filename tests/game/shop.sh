#!/usr/bin/env bash
# End to end: the second session's menu; a tap on the shop tab and one on the daily key chest grant
# 10 keys and open the chest popup, whose claim flies the keys to the shop page's key counter; a tap
# on the free keys plays the desktop host's rewarded clip and grants 30 more. After the runs the
# stored keys are 40 and the daily chest is taken for the day. Screenshots are probed from outside
# (kept in the folder given as the third argument, when given).
# Usage: shop.sh GLIMMERFOLD SCENE_PROBE [SHOTS_DIR]
set -euo pipefail
game=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${3:-$work}
mkdir -p "$shots"
source "$(dirname "$0")/screenshot-spots.sh"
keys() { value "$1" Glimmerfold_UserMainServer | sed -n 's/.*"currency_key":"\([0-9]*\)".*/\1/p'; }

# Where the menu lays them out: the tab bar's shop tab, the shop page's daily chest and free keys,
# the chest popup's claim button once it shows.
shop_tab="321 2118"
chest="200 604"
free_keys="620 1324"
claim="621 1354"

# Run 1: the first session plays Normal 1.
dir="$work/player"
out=$("$game" --headless --data-dir "$dir" --seconds 3 2>"$work/run1.log")
[[ "$(entered <<<"$out")" == "Boot, Game" ]] || fail "run 1: $out"

# The chest popup, on a copy of the player: the prize panel shows over the dimmed shop page.
printf '6.0 tap %s\n7.0 tap %s\n' "$shop_tab" "$chest" >"$work/chest.txt"
cp -r "$dir" "$work/popup"
out=$("$game" --headless --fixed-step --data-dir "$work/popup" --seconds 10.5 --script "$work/chest.txt" \
  --screenshot "$shots/shop-chest-popup.png" 2>"$work/popup.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "popup: $out"
grep -q 'Show DailyKeyChestPopupUI' "$work/popup.log" || fail "popup: the chest popup was not opened"
spots "popup" "$shots/shop-chest-popup.png" <<'SPOTS'
620 900 252 242 219 the chest popup's prize panel
620 440 50 48 44 the overlay over the shop page
300 600 32 20 11 the daily chest tile under the overlay
SPOTS

# Run 2: the daily chest gives 10 keys; the popup's claim flies them to the key counter.
printf '6.0 tap %s\n7.0 tap %s\n12.0 tap %s\n' "$shop_tab" "$chest" "$claim" >"$work/claim.txt"
out=$("$game" --headless --fixed-step --data-dir "$dir" --seconds 12.4 --script "$work/claim.txt" \
  --screenshot "$work/fly.png" 2>"$work/run2.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "run 2: $out"
grep -q 'Get Shop Daily key' "$work/run2.log" || fail "run 2: the daily chest was not claimed"
[[ "$(keys "$dir")" == 10 ]] || fail "run 2: the stored keys are $(keys "$dir"), not 10"
[[ "$(value "$dir" Glimmerfold_shopDailyKeyCanGetName)" == False ]] || fail "run 2: the daily chest can still be taken"
spots "run 2" "$work/fly.png" <<'SPOTS'
129 1695 242 179 51 a key flying to the counter
620 440 252 242 219 the shop page, the popup gone
SPOTS

# Run 3: free keys through the desktop host's rewarded clip: 30 more; the chest stays taken.
printf '6.0 tap %s\n6.5 tap %s\n' "$shop_tab" "$free_keys" >"$work/free.txt"
out=$("$game" --headless --fixed-step --data-dir "$dir" --seconds 12 --script "$work/free.txt" \
  --screenshot "$shots/shop-page.png" 2>"$work/run3.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "run 3: $out"
grep -q 'rewarded clip completed' "$work/run3.log" || fail "run 3: no rewarded clip was played"
[[ "$(keys "$dir")" == 40 ]] || fail "run 3: the stored keys are $(keys "$dir"), not 40"
[[ "$(value "$dir" Glimmerfold_shopDailyKeyCanGetName)" == False ]] || fail "run 3: the daily chest can be taken again"
spots "run 3" "$shots/shop-page.png" <<'SPOTS'
200 480 184 179 173 the daily chest's claimed look
300 600 158 102 56 the chest on its tile
200 900 115 179 242 the video keys
200 1250 128 204 128 the free keys
620 1550 217 204 184 the key packs' section
SPOTS
echo "shop: ok"
