#!/usr/bin/env bash
# End to end: the menu's shop page holds the premium chest. With too few keys a tap on it and on
# the confirmation's action opens the key offer's ads-only panel and spends nothing; with enough
# the keys are spent and saved, one to three power-ups are drawn, and the double
# button's video (the desktop host's) grants as many again and saves them at once.
# Usage: premium-chest.sh GLIMMERFOLD
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
field() { grep -o "\"$2\":\"[0-9-]*\"" <<<"$1" | grep -o '[0-9-]*' || echo 0; }
keys() { field "$(value "$1" Glimmerfold_UserMainServer)" currency_key; }
powerups() {
  local blob
  blob=$(value "$1" Glimmerfold_UserMainServer)
  echo $(( $(field "$blob" powerupsHint) + $(field "$blob" powerupsCompass) + $(field "$blob" powerupsClock) ))
}
price=20

# The menu's shop tab, the chest tile, the confirmation's action; later the double button.
cat >"$work/open.txt" <<'SCRIPT'
6.0 tap 321 2118
7.0 tap 621 804
8.0 tap 621 1464
SCRIPT
cp "$work/open.txt" "$work/double.txt"
echo "13.0 tap 621 1404" >>"$work/double.txt"

# Too few keys: the offer, nothing spent.
dir="$work/poor"
"$game" --headless --data-dir "$dir" --seconds 3 >/dev/null 2>&1
before=$(keys "$dir")
(( before < price )) || fail "a first session already holds $before keys"
"$game" --headless --fixed-step --log --data-dir "$dir" --seconds 10 --script "$work/open.txt" >"$work/poor.out" 2>&1
grep -q "keypack.Show:True" "$work/poor.out" || fail "the key offer's ads-only panel did not open"
[ "$(keys "$dir")" = "$before" ] || fail "keys went from $before to $(keys "$dir") with too few"

# Enough keys (a save holding 25, as a restored one would): spent and saved, the prize doubled
# for the video and saved.
dir="$work/rich"
"$game" --headless --data-dir "$dir" --seconds 3 >/dev/null 2>&1
sqlite3 "$dir/settings.db" "UPDATE prefs SET value = json_set(value, '$.currency_key', '25')
  WHERE key = 'Glimmerfold_UserMainServer'"
before=$(keys "$dir")
[ "$before" = 25 ] || fail "the save does not hold 25 keys: $before"
held=$(powerups "$dir")
"$game" --headless --fixed-step --log --data-dir "$dir" --seconds 19 --script "$work/double.txt" >"$work/rich.out" 2>&1
[ "$(keys "$dir")" = $(( before - price )) ] || fail "keys went from $before to $(keys "$dir"), not by $price"
won=$(( $(powerups "$dir") - held ))
(( won == 2 || won == 4 || won == 6 )) || fail "the doubled prize added $won power-ups"
echo "premium chest: $price keys spent, $(( won / 2 )) power-ups drawn and doubled"
