#!/usr/bin/env bash
# End to end: the development server's clock stands at noon of 15 June 2030 (unix day 22080, the
# month's 1st a Saturday). The second session's menu opens the daily tab (its screenshot probed:
# today selected, yesterday open, tomorrow greyed, the action button), and its action button
# plays today free: Daily level 1 selected and "open_dc_22080" stored. A later session taps
# yesterday and the action button: one rewarded clip of the desktop host, then Daily level 3.
# Usage: daily-calendar.sh GLIMMERFOLD DEVSERVER SCENE_PROBE
set -euo pipefail
game=$1
devserver=$2
probe=$3
work=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"
# shellcheck source=devserver.sh
source "$(dirname "$0")/devserver.sh"
entered() { grep '^glimmerfold: scenes entered: ' | sed 's/^glimmerfold: scenes entered: //'; }
run() { TZ=UTC "$game" --headless --fixed-step --data-dir "$dir" --server "http://127.0.0.1:$port/" "$@"; }

start_devserver "$devserver"
"$probe" set-clock "$port" 1907755200000 || fail "the server's clock could not be set"
today=22080
yesterday=22079

# Frame pixels of 1242 x 2208: the daily tab, the day cells (six hidden cells of May first, then
# seven columns of 155 px from x 81 and rows from y 290), the action button.
tab="921 2118"
cell_today="1086 675"
cell_yesterday="931 675"
action="621 1940"

dir="$work/data"
out=$(run --seconds 3 2>"$work/run1.log")
[[ "$(entered <<<"$out")" == "Boot, Game" ]] || fail "run 1: $out"

# The calendar, looked at from outside.
printf '6.0 tap %s\n' "$tab" >"$work/look.txt"
out=$(run --seconds 8 --script "$work/look.txt" --screenshot "$work/calendar.png" 2>"$work/look.log")
[[ "$(entered <<<"$out")" == "Boot, Menu" ]] || fail "look: $out"
expect_pixel "$work/calendar.png" 621 200 252 242 219 "the calendar board"
expect_pixel "$work/calendar.png" 1086 640 230 153 64 "today's cell, selected"
expect_pixel "$work/calendar.png" 931 640 242 224 184 "yesterday's cell, open"
expect_pixel "$work/calendar.png" 156 830 252 242 219 "tomorrow, greyed without a background"
expect_pixel "$work/calendar.png" 450 1940 136 190 114 "the action button under its shine"

# Today, free.
printf '6.0 tap %s\n7.5 tap %s\n' "$tab" "$action" >"$work/today.txt"
out=$(run --seconds 12 --script "$work/today.txt" 2>"$work/today.log")
[[ "$(entered <<<"$out")" == "Boot, Menu, Game" ]] || fail "today: $out"
blob=$(value "$dir" Glimmerfold_UserMainServer)
[[ "$blob" == *'"level_daily":"1"'* ]] || fail "today: Daily level 1 is not the selected one: $blob"
[[ "$blob" == *"\"open_dc_$today\":\"True\""* ]] || fail "today: open_dc_$today is not stored: $blob"
! grep -q "rewarded advertisement" "$work/today.log" || fail "today: an advertisement was asked for"

# Yesterday, for one rewarded clip.
printf '6.0 tap %s\n7.0 tap %s\n8.0 tap %s\n' "$tab" "$cell_yesterday" "$action" >"$work/yesterday.txt"
out=$(run --seconds 20 --script "$work/yesterday.txt" 2>"$work/yesterday.log")
[[ "$(entered <<<"$out")" == "Boot, Menu, Game" ]] || fail "yesterday: $out"
[ "$(grep -c "rewarded advertisement: daily_yesterday" "$work/yesterday.log")" = 1 ] || fail "yesterday: not one daily_yesterday advertisement"
grep -q "rewarded clip completed" "$work/yesterday.log" || fail "yesterday: no rewarded clip was played"
blob=$(value "$dir" Glimmerfold_UserMainServer)
[[ "$blob" == *'"level_daily":"3"'* ]] || fail "yesterday: Daily level 3 is not the selected one: $blob"
[[ "$blob" == *"\"open_dc_$yesterday\":\"True\""* ]] || fail "yesterday: open_dc_$yesterday is not stored: $blob"
echo "daily-calendar: ok"
