#!/usr/bin/env bash
# Runs the stage decoder fuzzer for a fixed time over the committed corpus. New inputs go to a
# scratch folder, crash inputs beside the fuzzer binary.
#   run-fuzz.sh FUZZER CORPUS SECONDS
set -euo pipefail
fuzzer="$1"
corpus="$2"
seconds="$3"
if [[ ! -x "$fuzzer" ]]; then
  echo "run-fuzz.sh: $fuzzer is missing; build the stage_decoder_fuzz target" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=8192 \
  -artifact_prefix="$(dirname "$fuzzer")/" "$scratch" "$corpus"
