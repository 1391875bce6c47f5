#!/usr/bin/env bash
# Builds the benchmarks alone (Release, without the tests) in build/bench and runs each of them.
# Without arguments every benchmark runs five times, interleaved with the others in random order,
# and reports mean, median and spread; any arguments replace these options, for example
#   scripts/bench.sh --benchmark_filter=Park
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Benchmarks that read the shipped data find it from any working folder.
export FERNWAKE_SOURCE_DIR="$root"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/bench" --target benchmarks -DCMAKE_BUILD_TYPE=Release -DFERNWAKE_TESTS=OFF \
  -DFERNWAKE_BENCH=ON
options=("$@")
if [ ${#options[@]} -eq 0 ]; then
  options=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
fi
for exe in "$root"/build/bench/bench_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  echo "== ${exe##*/}"
  "$exe" "${options[@]}"
done
