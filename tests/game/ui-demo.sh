#!/usr/bin/env bash
# End to end: --ui-demo opens an OK alert and a toast from the shipped templates over the loading
# page of a first session, without a template error. In the screenshot the dialog's mask dims the
# toast (dialogs lie above toasts), and the alert itself is drawn undimmed.
# Usage: ui-demo.sh GLIMMERFOLD SCENE_PROBE
set -euo pipefail
game=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

# Frames, not seconds: a loaded machine draws slowly, and the alert's 0.4 s scale-in must be over.
"$game" --headless --data-dir "$work/data" --frames 45 --ui-demo --screenshot "$work/alerts.png" >"$work/out" 2>"$work/log"
grep -q "UI demo: an OK alert and a toast are open" "$work/log" || fail "the demo did not open both"
if grep -E "not find dialog|BaseBehaviour: no child|Template .*(unknown|no object)" "$work/log"; then
  fail "a template is broken"
fi
[ -s "$work/alerts.png" ] || fail "no screenshot"

# Spots of the 1242 x 2208 frame, away from text.
while read -r x y r g b name; do
  read -r R G B _ < <("$probe" pixel "$work/alerts.png" "$x" "$y")
  near "$R" "$r" && near "$G" "$g" && near "$B" "$b" || fail "$name at $x,$y is $R $G $B, not $r $g $b"
done <<'SPOTS'
621 1150 252 242 219 alert-body
150 750 115 77 140 alert-title
450 1300 92 168 107 ok-button
330 1605 16 12 22 dimmed-toast
SPOTS
echo "ui demo: $(tail -n 1 "$work/out")"
