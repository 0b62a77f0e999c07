#!/usr/bin/env bash
# A page whose nested books carry two custom completions is refused (the level keeps one listener
# for them, so the second would never animate); the same page with one gets past that check.
# Usage: refusal-test.sh PAGEGEN RESOURCES_DIR
set -euo pipefail
tool="$1"
resources="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# page CUSTOM_OF_SECOND: a meadow whose two houses open nested rooms, the first with a star.
page() {
  local second=""
  [ "$1" = yes ] && second=', "customComplete": {"shape": "star", "at": [0, 0], "size": 2.0, "color": "#ffd23f"}'
  mkdir -p "$work/$1"
  cat >"$work/$1/Normal_6.json" <<EOF
{
 "metadata": "Metadata/Normals/level_6",
 "size": [8.0, 11.0],
 "stickers": [
  {"shape": "house", "at": [-2.0, 2.0], "size": 2.0, "color": "#e07a5f", "nested": {
   "size": [6.0, 6.0],
   "stickers": [{"shape": "heart", "at": [0, 0], "size": 1.2, "color": "#ff4d6d"}],
   "customComplete": {"shape": "star", "at": [0, 0], "size": 3.0, "color": "#ffd23f"}}},
  {"shape": "house", "at": [2.0, 2.0], "size": 2.0, "color": "#e07a5f", "nested": {
   "size": [6.0, 6.0],
   "stickers": [{"shape": "fish", "at": [0, 0], "size": 1.2, "color": "#f9a03f"}]$second}},
  {"shape": "tree", "at": [0, -3.0], "size": 2.0, "color": "#2f7d3b", "build": true}
 ]
}
EOF
  "$tool" --check "$work/$1" "$resources" >/dev/null 2>"$work/$1.err" && return 1
  return 0
}

page yes || { echo "two custom completions were not refused" >&2; exit 1; }
grep -q "at most one custom nested completion" "$work/yes.err" || { cat "$work/yes.err" >&2; exit 1; }
# One is fine: this page fails later, on its sticker count against the metadata.
page no || true
if grep -q "custom nested completion" "$work/no.err"; then
  echo "one custom completion was refused" >&2
  exit 1
fi
echo "two custom nested completions refused, one let through"
