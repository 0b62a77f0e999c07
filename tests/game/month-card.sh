#!/usr/bin/env bash
# End to end: a player holding a month card (its stored flags as the purchase leaves them a day
# later) opens the menu's shop, scrolls to the month-card tile and claims its daily reward: the
# self reward popup shows the month card's rewards and, once claimed, flies them in. After the run
# the stored no-ad cards are 5 and the keys 10, the day's claim is taken and the day's no-ad cards
# are marked to go back on the next day. A screenshot of the popup is probed from outside.
# Usage: month-card.sh GLIMMERFOLD SCENE_PROBE [SHOTS_DIR]
set -euo pipefail
game=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${3:-$work}
mkdir -p "$shots"
source "$(dirname "$0")/screenshot-spots.sh"
store() { sqlite3 "$1/settings.db" "INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('$2', 2, '$3')"; }
balance() { value "$1" Glimmerfold_UserMainServer | sed -n "s/.*\"$2\":\"\\([0-9]*\\)\".*/\\1/p"; }

# The menu's shop tab; the shop list dragged up to its end; the month card's claim button there;
# the self reward popup's claim button.
shop_tab="321 2118"
scroll="620 1700 620 1100 0.5"
card_claim="871 1803"
popup_claim="621 1524"

# Run 1: the first session plays Normal 1.
dir="$work/player"
out=$("$game" --headless --data-dir "$dir" --seconds 3 2>"$work/run1.log")
[[ "$(entered <<<"$out")" == "Boot, Game" ]] || fail "run 1: $out"

# The month card held until 2099, today's reward not yet taken.
store "$dir" Glimmerfold_monthCardStateName True
store "$dir" Glimmerfold_monthCardBuyTimeName 2099-01-01
store "$dir" Glimmerfold_monthCardDailyRewardStateName True

# The popup, on a copy of the player: the month card's two rewards over the dimmed shop.
printf '6.0 tap %s\n7.0 drag %s\n9.0 tap %s\n' "$shop_tab" "$scroll" "$card_claim" >"$work/popup.txt"
cp -r "$dir" "$work/popup"
out=$("$game" --headless --fixed-step --data-dir "$work/popup" --seconds 11.5 --script "$work/popup.txt" \
  --screenshot "$shots/month-card-popup.png" 2>"$work/popup.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "popup: $out"
grep -q 'MonthCard Get DailyReward' "$work/popup.log" || fail "popup: the month card was not claimed"
grep -q 'Show RewardPopupUIForSelf' "$work/popup.log" || fail "popup: the self reward popup was not opened"
spots "popup" "$shots/month-card-popup.png" <<'SPOTS'
800 1524 92 184 92 the popup's claim button
200 1104 252 242 219 the popup's body
350 1060 140 102 204 the no-ad card's icon
40 1104 12 12 11 the overlay over the shop page
SPOTS

# Run 2: the claim and the popup's own claim; the stored balances and flags after it.
printf '6.0 tap %s\n7.0 drag %s\n9.0 tap %s\n12.0 tap %s\n' "$shop_tab" "$scroll" "$card_claim" "$popup_claim" >"$work/claim.txt"
out=$("$game" --headless --fixed-step --data-dir "$dir" --seconds 13.5 --script "$work/claim.txt" \
  --screenshot "$work/after.png" 2>"$work/run2.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "run 2: $out"
[[ "$(balance "$dir" currency_NoAd)" == 5 ]] || fail "run 2: the stored no-ad cards are $(balance "$dir" currency_NoAd), not 5"
[[ "$(balance "$dir" currency_key)" == 10 ]] || fail "run 2: the stored keys are $(balance "$dir" currency_key), not 10"
[[ "$(value "$dir" Glimmerfold_monthCardDailyRewardStateName)" == False ]] || fail "run 2: the day's reward can still be taken"
[[ "$(value "$dir" Glimmerfold_noAdCardGetStateName)" == True ]] || fail "run 2: the day's no-ad cards are not marked"
(( $(grep -c 'MonthCard Get DailyReward' "$work/run2.log") == 1 )) || fail "run 2: the month card was not claimed once"
spots "run 2" "$work/after.png" <<'SPOTS'
200 928 252 242 219 the shop page, the popup gone
SPOTS
echo "month-card: ok"
