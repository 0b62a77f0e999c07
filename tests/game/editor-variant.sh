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
# shellcheck source=devserver.sh
source "$(dirname "$0")/devserver.sh"

start_devserver "$devserver"

last=$("$game" --headless --editor-variant --log --data-dir "$work/data" --seconds 4 \
  --server "http://127.0.0.1:$port/" 2>"$work/log" | tail -n 1)
echo "editor variant: $last"
[[ "$last" == *"(scenes: Boot, Game)"* ]] || fail "the first session should load Game"
grep -q "mini/login/login" "$work/log" || fail "no login request"
if grep -q "TQAndroid\." "$work/log"; then fail "the Android variant ran"; fi
grep -q "TQSDKManager.InitEnd" "$work/log" || fail "the start-up did not reach its end"
echo "editor variant: ok"
