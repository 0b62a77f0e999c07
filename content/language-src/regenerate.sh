#!/usr/bin/env bash
# Writes the language files ("SDKLanguage/<lang>", "Language/<lang>") and the language pictures
# ("SDKTextures/Language/<lang>/<key>", "Textures/Language/<lang>/<key>") under content/resources
# from texts.json in this folder.
#
#   regenerate.sh [--check] [LANGGEN]
#
# With --check nothing is written; it fails when a committed file is not what the table says.
# LANGGEN defaults to the first langgen found under build/.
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
  tool="$(find "$root/build" -type f -name langgen -perm -u+x 2>/dev/null | head -n 1)"
fi
if [[ -z "$tool" || ! -x "$tool" ]]; then
  echo "regenerate.sh: no langgen; build the langgen target or pass its path" >&2
  exit 2
fi
"$tool" "${check[@]}" "$here/texts.json" "$root/content/resources"
