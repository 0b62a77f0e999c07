#!/usr/bin/env bash
# A machine without a GL driver: glvnd finds no EGL vendor. The game says which packages to
# install and runs on without drawing instead of crashing.
# Usage: no-gl-driver.sh GLIMMERFOLD
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
__EGL_VENDOR_LIBRARY_DIRS="$work/none" "$game" --headless --data-dir "$work/data" --frames 3 \
  >"$work/out.log" 2>"$work/err.log" || status=$?
tail -n 1 "$work/out.log"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$work/err.log"; exit 1; }
grep -q "no headless OpenGL.*install libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri" "$work/err.log" ||
  { echo "FAIL: no message naming the packages"; cat "$work/err.log"; exit 1; }
grep -q "stopped after" "$work/out.log" || { echo "FAIL: the run did not finish"; exit 1; }
echo "no GL driver: the packages are named and the run goes on"
