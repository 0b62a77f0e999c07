#!/usr/bin/env bash
# Writes all generated content: the sample levels (content/resources/Levels/<type>/level_<n>.bytes)
# and their copies in the fuzz corpus (tests/fuzz/corpus/<type>_level_<n>.bytes) from the
# descriptions in this folder, their pages (book templates, sprites, card and collectible
# pictures) from content/pages-src, the sound clips (content/resources/Audio) from soundgen, and
# from pagesolve the input scripts of content/scripts: the solves of Normal 1 and of Normal 6 (its
# nested book), Premium 3's first comic strip and Daily 1's peel.
#
#   regenerate.sh [--check] [STAGETOOL [PAGEGEN [SOUNDGEN [PAGESOLVE]]]]
#
# With --check nothing is written; it fails when a committed file is not what its source says.
# The tools default to the first stagetool, pagegen, soundgen and pagesolve found under build/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
check=()
if [[ "${1:-}" == "--check" ]]; then
  check=(--check)
  shift
fi
find_tool() {
  local given="$1" name="$2"
  if [[ -z "$given" ]]; then
    given="$(find "$root/build" -type f -name "$name" -perm -u+x 2>/dev/null | head -n 1)"
  fi
  if [[ -z "$given" || ! -x "$given" ]]; then
    echo "regenerate.sh: no $name; build the $name target or pass its path" >&2
    exit 2
  fi
  echo "$given"
}
tool="$(find_tool "${1:-}" stagetool)"
pagegen="$(find_tool "${2:-}" pagegen)"
soundgen="$(find_tool "${3:-}" soundgen)"
pagesolve="$(find_tool "${4:-}" pagesolve)"
"$tool" build "${check[@]}" "$here" "$root/content/resources/Levels"
"$tool" build "${check[@]}" --flat "$here" "$root/tests/fuzz/corpus"
"$tool" build "${check[@]}" --flat "$root/tests/fuzz/seeds" "$root/tests/fuzz/corpus"
"$pagegen" "${check[@]}" "$root/content/pages-src" "$root/content/resources" "$root/content/downloadable"
# After the pages: it plays the page pagegen wrote.
"$pagesolve" "${check[@]}" "$root/content/scripts/solve-normal-1.txt"
# Premium 3's first comic strip: its ten stickers, which also unlock the second strip.
"$pagesolve" "${check[@]}" --level premium:3 --count 10 --hold "$root/content/scripts/comic-premium-3.txt"
"$pagesolve" "${check[@]}" --peel "$root/content/scripts/peel-daily-1.txt"
"$pagesolve" "${check[@]}" --level main:6 --lessons-done "$root/content/scripts/solve-normal-6.txt"

sounds="$(mktemp -d)"
trap 'rm -rf "$sounds"' EXIT
"$soundgen" "$sounds" >/dev/null
stale=0
for clip in "$sounds"/*.wav; do
  target="$root/content/resources/Audio/$(basename "$clip")"
  if [[ ${#check[@]} -gt 0 ]]; then
    cmp -s "$clip" "$target" || { echo "regenerate.sh: differs from soundgen: $target" >&2; stale=1; }
  else
    cp "$clip" "$target"
  fi
done
exit "$stale"
