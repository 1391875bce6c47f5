#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a short run over its seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

echo "== normal build"
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build/test" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
"$root/scripts/build.sh" "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DFERNWAKE_SANITIZE=ON -DFERNWAKE_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build/asan" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

echo "== fuzz targets (short runs)"
"$root/scripts/build.sh" "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERNWAKE_FUZZ=ON \
  -DFERNWAKE_TESTS=OFF -DFERNWAKE_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++
fuzzed=0
for exe in "$root"/build/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  corpus=$(mktemp -d)
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  echo "-- fuzz $name"
  "$exe" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
  fuzzed=$((fuzzed + 1))
done
echo "fuzz targets run: $fuzzed"
