#!/usr/bin/env bash
# End to end: `--level main:1` plays Normal level 1, whose first sticker's slot carries a secret
# gift. The input script drags that sticker onto its slot, taps the gift box that jumps up there,
# taps the window's claim (the desktop host's simulated video answers 3 s later) and then the reward
# popup's triple (a second video). The stored settings, read from outside, hold three more
# power-ups than a run that only places the sticker; a run that taps nothing after the box holds
# the same as that one.
# Usage: secret-gift.sh GLIMMERFOLD
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }

# The sum of the stored hint, compass and clock counts of a run's main save.
powerups() {
  local blob sum=0 n
  blob=$(value "$1" Glimmerfold_UserMainServer)
  for kind in Hint Compass Clock; do
    n=$(grep -o "\"powerups$kind\":\"-\?[0-9]*\"" <<<"$blob" | grep -o -- '-\?[0-9]*' || true)
    sum=$(( sum + ${n:-0} ))
  done
  echo "$sum"
}

# play LABEL SCRIPT: Normal 1 for 24 s of game time under the script.
play() {
  local dir="$work/$1" out
  out=$("$game" --headless --fixed-step --data-dir "$dir" --level main:1 --script "$2" --seconds 24 \
    2>"$dir.log" | tail -n 1)
  [[ "$out" == *"(scenes: Boot, Game)"* ]] || fail "$1: the run should stay in Game: $out"
}

# Sticker 0 from its tray cell onto its slot (as the solve script does it).
place='8.00 drag 227 1798 368 560 0.50'
echo "$place" >"$work/place.txt"
{
  echo "$place"
  echo "10.0 tap 368 450"   # the box at the slot, after its jump
  echo "11.0 tap 621 1354"  # the window's claim: a video, 3 s
  echo "16.0 tap 621 1324"  # the reward popup's triple: another video
} >"$work/claim.txt"
{
  echo "$place"
  echo "10.0 tap 368 450"
  echo "11.0 tap 1081 574"  # the window's close button: the gift is lost
  echo "13.0 tap 368 450"   # where the box was: nothing there now
} >"$work/close.txt"

play place "$work/place.txt"
play claim "$work/claim.txt"
play close "$work/close.txt"
base=$(powerups "$work/place")
claimed=$(powerups "$work/claim")
closed=$(powerups "$work/close")
grep -q "source:game_giftbox" "$work/claim.log" || fail "the claim's grant was not made in the gift box's context"
(( claimed == base + 3 )) || fail "the tripled gift should store 3 more power-ups than $base, not $claimed"
(( closed == base )) || fail "a closed window should grant nothing: $closed, not $base"
echo "secret-gift: the tripled gift stored $base -> $claimed power-ups, a closed window $closed"
