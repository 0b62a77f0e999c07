#!/usr/bin/env bash
# Writes the SDK's panel templates ("SDKPrefabs/...") under content/resources and the terms pages
# under content/dataserver from this folder.
#
#   regenerate.sh [--check] [PANELGEN]
#
# With --check nothing is written; it fails when a committed file is not what the tool makes.
# PANELGEN defaults to the first panelgen found under build/.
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
  tool="$(find "$root/build" -type f -name panelgen -perm -u+x 2>/dev/null | head -n 1)"
fi
if [[ -z "$tool" || ! -x "$tool" ]]; then
  echo "regenerate.sh: no panelgen; build the panelgen target or pass its path" >&2
  exit 2
fi
"$tool" "${check[@]}" "$here" "$root/content/resources" "$root/content/dataserver"
