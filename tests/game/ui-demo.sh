#!/usr/bin/env bash
# End to end: --ui-demo opens an OK alert and a toast from the shipped templates over the loading
# page of a first session, without a template error, and the screenshot is written.
# Usage: ui-demo.sh GLIMMERFOLD
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --data-dir "$work/data" --seconds 2 --ui-demo --screenshot "$work/alerts.png" >"$work/out" 2>"$work/log"
grep -q "UI demo: an OK alert and a toast are open" "$work/log" || { echo "FAIL: the demo did not open both"; exit 1; }
if grep -E "not find dialog|BaseBehaviour: no child|Template .*(unknown|no object)" "$work/log"; then
  echo "FAIL: a template is broken"; exit 1
fi
[ -s "$work/alerts.png" ] || { echo "FAIL: no screenshot"; exit 1; }
echo "ui demo: $(tail -n 1 "$work/out")"
