#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh DIR [--target NAME] [extra cmake args...]
#
# When ccache is installed, compiles go through it, so that a rebuild compiles only what changed.
# The cache is ccache's own (CCACHE_DIR or its configuration when set, ~/.cache/ccache otherwise),
# never inside the checkout. The last line gives the cache's hit rate for this build; the counts
# are in DIR/ccache-stats.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
# `--target NAME` builds only that target; every other argument goes to cmake.
target=()
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ] && [ $# -ge 2 ]; then
    target=(--target "$2")
    shift 2
  else
    args+=("$1")
    shift
  fi
done
set -- "${args[@]}"

launcher=()
if command -v ccache >/dev/null && [[ " $* " != *" -DCMAKE_CXX_COMPILER_LAUNCHER="* ]]; then
  cache_dir=$(ccache -k cache_dir 2>/dev/null || true)
  case "$cache_dir" in
    "" | "$root" | "$root"/*) export CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/ccache" ;;
  esac
  # The precompiled header (FERNWAKE_PCH) carries the macros it saw and is rebuilt on every change
  # of its headers; ccache hashes it with the compiles that use it once told so.
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
fi

mkdir -p "$dir"
stats="$(cd "$dir" && pwd)/ccache-stats.log"
rm -f "$stats"
export CCACHE_STATSLOG="$stats"

cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${args[@]}" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL bounds the jobs on a shared machine.
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${target[@]}"

if [ ${#launcher[@]} -gt 0 ] || grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:.*ccache' "$dir/CMakeCache.txt"; then
  hits=0 misses=0
  if [ -f "$stats" ]; then
    hits=$(grep -cE '^(direct|preprocessed)_cache_hit$' "$stats" || true)
    misses=$(grep -cE '^cache_miss$' "$stats" || true)
  fi
  if [ $((hits + misses)) -gt 0 ]; then
    echo "build: ccache hit rate $((100 * hits / (hits + misses)))% ($hits of $((hits + misses)) compiles)"
  else
    echo "build: up to date, nothing compiled"
  fi
else
  echo "build: done (no compiler cache)"
fi
