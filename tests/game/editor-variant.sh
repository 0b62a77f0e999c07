#!/usr/bin/env bash
# End to end: `glimmerfold --editor-variant` boots on the SDK's editor variant against the
# development server and reaches "Game" on a first session: the login goes out from the editor
# variant (the Android variant's host login never runs) and the start-up goes on after it.
# Usage: editor-variant.sh GLIMMERFOLD DEVSERVER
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
fail() { echo "FAIL: $*"; exit 1; }

"$devserver" --port 0 > "$work/devserver.out" &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening" "$work/devserver.out" 2>/dev/null && break
  sleep 0.05
done
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/devserver.out" | head -n 1)
[ -n "$port" ] || fail "the development server did not start"

last=$("$game" --headless --editor-variant --log --data-dir "$work/data" --seconds 4 \
  --server "http://127.0.0.1:$port/" 2>"$work/log" | tail -n 1)
echo "editor variant: $last"
[[ "$last" == *"(scenes: Boot, Game)"* ]] || fail "the first session should load Game"
grep -q "mini/login/login" "$work/log" || fail "no login request"
if grep -q "TQAndroid\." "$work/log"; then fail "the Android variant ran"; fi
grep -q "TQSDKManager.InitEnd" "$work/log" || fail "the start-up did not reach its end"
echo "editor variant: ok"
