#!/usr/bin/env bash
# A description written to stage data, dumped and written again gives the same bytes, and the
# dump of a dump is the same text.
set -euo pipefail
tool="$1"
description="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" write "$description" "$work/a.bytes"
"$tool" dump "$work/a.bytes" > "$work/a.json"
"$tool" write "$work/a.json" "$work/b.bytes"
"$tool" dump "$work/b.bytes" > "$work/b.json"
cmp "$work/a.bytes" "$work/b.bytes"
cmp "$work/a.json" "$work/b.json"
# Cut data is refused with the decoder's error, not dumped.
head -c 20 "$work/a.bytes" > "$work/cut.bytes"
if "$tool" dump "$work/cut.bytes" > /dev/null 2> "$work/err"; then
  echo "a cut file was dumped" >&2
  exit 1
fi
grep -q "ends inside" "$work/err"
echo "round trip ok"
