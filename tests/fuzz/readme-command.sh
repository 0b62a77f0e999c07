#!/usr/bin/env bash
# Runs the "by hand" command of tests/fuzz/README.md for a moment and fails if it writes into the
# committed corpus.   readme-command.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
line="$(grep -o '`[^`]*600[^`]*`' "$src/tests/fuzz/README.md" | head -1 | tr -d '`')"
[[ -n "$line" ]] || { echo "no 600-second command in the README" >&2; exit 1; }
command="${line//build\/<dir>/$build}"
[[ "$command" == *" 600" ]] && command="${command% 600} 3"
command="${command//-max_total_time=600/-max_total_time=3}"
cd "$src"
before="$(ls -l tests/fuzz/corpus | md5sum)"
echo "running: $command"
eval "$command" >/dev/null 2>&1 || { echo "the README command failed" >&2; exit 1; }
after="$(ls -l tests/fuzz/corpus | md5sum)"
[[ "$before" == "$after" ]] || { echo "the README command changed tests/fuzz/corpus" >&2; git -C "$src" status --short tests/fuzz/corpus; exit 1; }
echo "corpus unchanged"
