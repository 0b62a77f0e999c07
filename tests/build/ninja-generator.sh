#!/usr/bin/env bash
# Configures the source tree with CMake's Ninja generator in a scratch folder and loads the
# manifest without building (a rule clash fails here).   ninja-generator.sh SOURCE_DIR
set -euo pipefail
command -v ninja >/dev/null || { echo "ninja not installed: skipped"; exit 77; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake -S "$1" -B "$scratch" -G Ninja -DGLIMMER_BENCH=OFF >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
ninja -C "$scratch" -n >"$scratch/dry-run.log" 2>&1 || { cat "$scratch/dry-run.log"; exit 1; }
echo "Ninja configures and loads the build"
