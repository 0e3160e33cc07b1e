#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark once, side by side in one run, so each
# figure can be read against the yardstick measured beside it.
#   scripts/bench.sh [OUT_DIR] [extra benchmark flags...]
# Writes one JSON file per benchmark to OUT_DIR (default: build/bench-results) and prints the
# console tables.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out_dir="${1:-$root/build/bench-results}"
shift || true

"$root/scripts/setup.sh" "$root/build" -DBUSGAME_BENCH=ON
mkdir -p "$out_dir"
for bench in "$root"/build/bench/*_bench; do
  name="$(basename "$bench")"
  echo "== $name =="
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out_dir/$name.json" --benchmark_out_format=json "$@"
done
