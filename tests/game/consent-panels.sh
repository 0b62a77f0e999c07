#!/usr/bin/env bash
# End to end: the start-up chain of the main program with the consent steps switched on and login
# data asking for both. Scripted taps and typed text go through the privacy panel, its policy and
# terms, the confirmation, and the real-name check, which the development server passes; the chain
# then ends. Each panel's screenshot is probed (and kept in SHOTS when given).
# Usage: consent-panels.sh GLIMMERFOLD DEVSERVER SCENE_PROBE DATASERVER [SHOTS]
set -euo pipefail
game=$1
devserver=$2
probe=$3
data=$4
shots=${5:-}
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

source "$(dirname "$0")/devserver.sh"
start_devserver "$devserver" --data "$data"
"$probe" patch-login "$port" '{"gameConfig": {"isprotocol": 0, "isVerified": true}}' || fail "cannot set the login data"

name="Qiao Wenjing"
id="11010519491231002X"

# Frame pixels of the portrait panels' parts (1242 x 2208: the panels centred, scaled 1.15 to the
# frame by their DialogFix).
privacy_btn="334 1443"; terms_btn="908 1443"; cancel_btn="334 1639"; ok_btn="908 1639"
confirm_ok="897 1380"; name_field="621 1023"; id_field="621 1207"; check_btn="621 1495"

# One run on a fresh data folder for some seconds: the script's taps, a screenshot at the end. The
# login data arrives in real time, so the taps that open the next panel repeat until it is surely
# open (a repeat lands on the mask or on nothing).
run() {
  local shot=$1 seconds=$2 script=$3
  printf '%b' "$script" > "$work/$shot.script"
  "$game" --headless --consent-steps --log --data-dir "$work/data-$shot" --server "http://127.0.0.1:$port/" \
    --seconds "$seconds" --script "$work/$shot.script" --screenshot "$work/$shot.png" >"$work/$shot.out" 2>"$work/$shot.log" ||
    fail "$shot: the game failed"
  [ -s "$work/$shot.png" ] || fail "$shot: no screenshot"
  if grep -E "not find dialog|BaseBehaviour: no child|Template .*(unknown|no object)" "$work/$shot.log"; then
    fail "$shot: a template is broken"
  fi
  [ -z "$shots" ] || { mkdir -p "$shots"; cp "$work/$shot.png" "$shots/"; }
}
repeat() {  # repeat WHAT X Y: taps at 1, 2, 3 and 4 s
  local t
  for t in 1 2 3 4; do printf '%s tap %s %s\n' "$t" "$2" "$3"; done
}
# "R G B" of a pixel is within 12 of the expected colour.
expect_pixel() {
  local shot=$1 x=$2 y=$3 r=$4 g=$5 b=$6 what=$7
  read -r R G B _ < <("$probe" pixel "$work/$shot.png" "$x" "$y")
  near "$R" "$r" && near "$G" "$g" && near "$B" "$b" || fail "$shot: $what at $x,$y is $R $G $B, not $r $g $b"
}
typing="5.0 tap $name_field\n5.2 text $name\n5.5 tap $id_field\n5.7 text $id\n6.0 tap 621 200\n"

run privacy 4 ""
grep -q "TQSDKManager.InitEnd" "$work/privacy.log" && fail "privacy: the chain ended before the consent"
expect_pixel privacy 700 1600 92 168 107 "the Agree button"

run privacy-policy 6 "$(repeat tap $privacy_btn)"
run terms 6 "$(repeat tap $terms_btn)"
run privacy-confirm 6 "$(repeat tap $cancel_btn)"
expect_pixel privacy-confirm 690 1340 92 168 107 "the confirmation's Agree button"

run real-name 7 "$(repeat tap $ok_btn)\n$typing"
grep -q "TQSDKManager.InitEnd" "$work/real-name.log" && fail "real-name: the chain ended before the check"

run passed 9 "$(repeat tap $ok_btn)\n${typing}6.5 tap $check_btn\n"
grep -q "TQSDKManager.InitEnd" "$work/passed.log" || fail "passed: the chain did not end after the check"
checks=$("$probe" requests "$port" app/antiAddiction/authenticationCheck)
[ "$checks" = 1 ] || fail "the server saw $checks real-name checks, not 1"

for log in "$work"/*.log; do
  if grep -F -e "$name" -e "$id" "$log"; then fail "$(basename "$log") holds the typed name or number"; fi
done
echo "consent panels: ok"
