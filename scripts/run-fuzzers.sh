#!/usr/bin/env bash
# Runs every built fuzz target for a short while (FUZZ_SECONDS each, default 20), starting from
# its seeds (tests/fuzz/seeds/<target>/) and known failures (tests/fuzz/regressions/<target>/).
# A failing input is left in build/fuzz/artifacts/; once mended, it joins the target's
# regressions folder, which the normal test build replays.
set -euo pipefail
dir=${1:-build/fuzz/tests/fuzz}
seconds=${FUZZ_SECONDS:-20}
status=0
mkdir -p build/fuzz/artifacts
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  echo "== $name (${seconds}s)"
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  extra=()
  for stored in "tests/fuzz/seeds/$name" "tests/fuzz/regressions/$name"; do
    [ -d "$stored" ] && extra+=("$stored")
  done
  "$f" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="build/fuzz/artifacts/$name-" "$corpus" "${extra[@]}" || {
    echo "!! $name failed; the input is in build/fuzz/artifacts/"
    status=1
  }
done
exit $status
