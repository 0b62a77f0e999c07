#!/usr/bin/env bash
# End to end: the game boots through the SDK, the stores and the preloader and loads "Game" on
# the first session and "Menu" on the next, with the development server and without it. The first
# session's screenshot must show Normal level 1's grey page on the board, and after each online run the server must have
# received the login, the time and archive uploads holding what the game wrote. Online, the
# background check downloads the video-unlockable Normal level 5 from the content folder.
# Usage: first-scene.sh GLIMMERFOLD DEVSERVER SCENE_PROBE
set -euo pipefail
game=$1
devserver=$2
probe=$3
content="$(cd "$(dirname "$0")/../../content/downloadable" && pwd)"
work=$(mktemp -d)
server_pid=""
port=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=devserver.sh
source "$(dirname "$0")/devserver.sh"
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }

# The board of the 1242 x 2208 frame once the loading page has turned out: the camera's
# background beside the page, the page's white border and the sky of Normal level 1's grey page.
board_page() {
  local label=$1 png=$2 x y r g b name R G B
  while read -r x y r g b name; do
    read -r R G B _ < <("$probe" pixel "$png" "$x" "$y")
    near "$R" "$r" && near "$G" "$g" && near "$B" "$b" ||
      fail "$label: the screenshot is not the board ($name at $x,$y is $R $G $B, not $r $g $b)"
  done <<'SPOTS'
40 1100 48 76 120 background
100 1100 255 255 255 border
620 400 224 224 224 page
SPOTS
}

# What the development server holds after `runs` runs on one data folder.
server_saw() {
  local runs=$1 count blob path key
  for path in mini/login tool/time mini/archives/saveArchives; do
    count=$("$probe" requests "$port" "$path")
    [ "$count" -ge "$runs" ] || fail "online: $count requests of $path after $runs runs"
  done
  count=$("$probe" entry "$port" Glimmerfold_tq_login_times)
  [ "$count" = "$runs" ] || fail "online: the archive holds $count logins after $runs runs"
  blob=$("$probe" entry "$port" Glimmerfold_UserMainServer)
  for key in session_count SessionCount; do
    [[ "$blob" == *"\\\"$key\\\":\\\"$runs\\\""* ]] || fail "online: the archived main save lacks $key $runs: $blob"
  done
}

run_twice() {
  local label=$1; shift
  local dir="$work/$label"
  local first second
  first=$("$game" --headless --data-dir "$dir" --seconds 6 --screenshot "$dir-1.png" "$@" 2>"$dir-1.log" | tail -n 1)
  echo "$label, first run:  $first"
  [[ "$first" == *"(scenes: Boot, Game)"* ]] || fail "$label: the first session should load Game"
  [ -s "$dir-1.png" ] || fail "$label: no screenshot"
  board_page "$label" "$dir-1.png"
  [ -z "$port" ] || server_saw 1
  second=$("$game" --headless --data-dir "$dir" --seconds 3 "$@" 2>"$dir-2.log" | tail -n 1)
  echo "$label, second run: $second"
  [[ "$second" == *"(scenes: Boot, Menu)"* ]] || fail "$label: the next session should load Menu"
  [ -z "$port" ] || server_saw 2
}

run_twice offline

start_devserver "$devserver" --content "$content"
run_twice online --server "http://127.0.0.1:$port/"
cmp -s "$content/Remote/Items/Normal_5.json" "$work/online/content-cache/Remote/Items/Normal_5.json" ||
  fail "online: Normal level 5 was not downloaded into the content cache"
echo "first-scene: ok"
