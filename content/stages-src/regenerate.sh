#!/usr/bin/env bash
# Writes the sample levels (content/resources/Levels/<type>/level_<n>.bytes) and their copies in
# the fuzz corpus (tests/fuzz/corpus/<type>_level_<n>.bytes) from the descriptions in this folder.
#
#   regenerate.sh [--check] [STAGETOOL]
#
# With --check nothing is written; it fails when a committed file is not what its description
# says. STAGETOOL defaults to the first stagetool found under build/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
check=()
if [[ "${1:-}" == "--check" ]]; then
  check=(--check)
  shift
fi
tool="${1:-}"
if [[ -z "$tool" ]]; then
  tool="$(find "$root/build" -type f -name stagetool -perm -u+x 2>/dev/null | head -n 1)"
fi
if [[ -z "$tool" || ! -x "$tool" ]]; then
  echo "regenerate.sh: no stagetool; build the stagetool target or pass its path" >&2
  exit 2
fi
"$tool" build "${check[@]}" "$here" "$root/content/resources/Levels"
"$tool" build "${check[@]}" --flat "$here" "$root/tests/fuzz/corpus"
"$tool" build "${check[@]}" --flat "$root/tests/fuzz/seeds" "$root/tests/fuzz/corpus"
