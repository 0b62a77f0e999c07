#!/usr/bin/env bash
# End to end: the game boots through the SDK, the stores and the preloader and loads "Game" on
# the first session and "Menu" on the next, with the development server and without it.
# Usage: first-scene.sh GLIMMERFOLD DEVSERVER
set -euo pipefail
game=$1
devserver=$2
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

run_twice() {
  local label=$1; shift
  local dir="$work/$label"
  local first second
  first=$("$game" --headless --data-dir "$dir" --seconds 3 --screenshot "$dir-1.png" "$@" 2>"$dir-1.log" | tail -n 1)
  second=$("$game" --headless --data-dir "$dir" --seconds 3 "$@" 2>"$dir-2.log" | tail -n 1)
  echo "$label, first run:  $first"
  echo "$label, second run: $second"
  [[ "$first" == *"(scenes: Boot, Game)"* ]] || { echo "FAIL: $label: the first session should load Game"; exit 1; }
  [[ "$second" == *"(scenes: Boot, Menu)"* ]] || { echo "FAIL: $label: the next session should load Menu"; exit 1; }
  [ -s "$dir-1.png" ] || { echo "FAIL: $label: no screenshot"; exit 1; }
}

run_twice offline

"$devserver" --port 0 > "$work/devserver.out" &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening" "$work/devserver.out" 2>/dev/null && break
  sleep 0.05
done
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/devserver.out" | head -n 1)
[ -n "$port" ] || { echo "FAIL: the development server did not start"; exit 1; }
run_twice online --server "http://127.0.0.1:$port/"
