#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the whole suite in an optimised build
# (with the desktop window end to end under Xvfb, skipped and said so where Xvfb is missing),
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# short run over its seeds. The layering check is a test of both suites.
#
# Two build trees, so that no source is compiled more often than these checks need:
# - build/release: the default compiler at -O2 without debug information (the suite needs no
#   debugger here, and debug information is a large share of each compile), with the benchmarks,
#   so that they keep building.
# - build/sanitize: clang at -O1 with line tables only, instrumented with ASan, UBSan and libFuzzer's
#   coverage (-fsanitize=fuzzer-no-link). The test executables and the fuzz targets link the same
#   objects, so the sanitizer suite and the fuzz runs share one compile of every source (in a test
#   executable the coverage hooks are empty). -O1 keeps the fuzz runs quick (-O0 compiles faster
#   but runs each target fewer times in its short run), and line tables are all a sanitizer's stack
#   trace needs, compressed, in executables that are not position-independent (CMakeLists.txt):
#   the tree's 270-odd executables outgrew CI's free disk without both.
# Before, a third tree compiled every library again for the fuzz targets alone (about a quarter of
# the compile work of a cold run).
#
# The tests' own code was over half of each tree's compile time, mostly spent parsing the same
# headers and instantiating the same templates in every test file, and optimising test bodies.
# So a test folder's files compile as one unit (up to eight files, CMake's unity build), and the
# test files get less optimisation than the libraries they test (FERNWAKE_TEST_COMPILE_OPTIONS):
# -O1 in the optimised tree, -O0 in the sanitizer tree. Measured on this code, that cut the test
# files' compile time by 45% in the optimised tree and by 63% in the sanitizer tree. The libraries
# stay one file a unit: their files share file-local names (the log owner of each file), and they
# are what the fuzz runs execute, so they keep -O1 in the sanitizer tree.
# Most of what is left of a source's compile went to parsing the same few hundred headers (the
# standard library's and the project's lowest layers) again in every file. So they compile once per
# tree into a precompiled header (src/app/precompiled.h), which the libraries from app on, their
# tests, the benchmarks and the fuzz targets reuse. Measured over whole cold builds (compile CPU
# time), it took about a third off the libraries' compile work in both trees; the tests' larger
# units gained about 30% in the optimised tree and 18% in the sanitizer tree, the fuzz targets 22%.
# A precompiled header of GoogleTest and the standard headers alone had gained under 10%.
# Executables link with lld (CMakeLists.txt): the sanitizer tree's 270-odd executables took about
# ten minutes of linking in all with the default linker, and about three with lld.
#
# Each stage's full output goes to a log under build/logs/; the terminal shows what failed and, at
# the end, one line per stage with its wall time, a "failed: STAGE: DETAIL" line for each failed
# stage (with the names of failed tests), and a closing "N passed, N failed" line. The exit
# status is 0 only when every stage passed. FUZZ_SECONDS sets the length of each fuzz run
# (default 20). build/logs/<stage>-slowest.log lists the 20 slowest tests of each suite.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
logs="$root/build/logs"
mkdir -p "$logs"
rm -f "$logs"/*.log

summary=()
passed=0
failed=0
# One line per failed stage, printed again at the very end: CI shows only the last lines of a run.
failed_stages=()

# record STATUS NAME DETAIL [SECONDS]: one line of the summary, with the stage's wall time when
# given. A skipped stage counts as neither passed nor failed.
record() {
  if [ "$1" = passed ]; then passed=$((passed + 1)); elif [ "$1" != skipped ]; then
    failed=$((failed + 1))
    failed_stages+=("$2: $3")
  fi
  local took=""
  [ $# -ge 4 ] && took=$(printf '%3dm%02ds' $(($4 / 60)) $(($4 % 60)))
  summary+=("$(printf '%-28s %-7s %8s  %s' "$2" "$1" "$took" "$3")")
}

# Lines of a ctest log without the start and pass lines of tests that passed: what is left is the
# output of failed tests and ctest's own summary.
failures_of() {
  grep -Ev '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$1" | tail -n 400
}

# build STAGE DIR ARGS...: configures and builds one tree; its compiler cache figures go to
# DIR/ccache-stats.log (build.sh).
build() {
  local stage=$1 dir=$2; shift 2
  local log="$logs/$stage-build.log"
  local start=$SECONDS
  echo "== $stage: building in ${dir#"$root"/} (log: ${log#"$root"/})"
  if "$root/scripts/build.sh" "$dir" "$@" >"$log" 2>&1; then
    record passed "$stage build" "$(tail -n 1 "$log" | grep '^build: ' | sed 's/^build: //')" $((SECONDS - start))
    return 0
  fi
  grep -E -A 12 '^FAILED:|error:|CMake Error' "$log" | head -n 200
  echo "(last lines of the build log)"
  tail -n 20 "$log"
  record failed "$stage build" "see ${log#"$root"/}" $((SECONDS - start))
  return 1
}

# suite STAGE DIR TIMEOUT: runs ctest in DIR.
suite() {
  local stage=$1 dir=$2 timeout=$3
  local log="$logs/$stage-suite.log"
  local start=$SECONDS
  echo "== $stage: running the tests (log: ${log#"$root"/})"
  (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout "$timeout") >"$log" 2>&1
  local rc=$?
  local took=$((SECONDS - start))
  # The 20 slowest tests, slowest first: where the suite's time goes.
  grep -E 'Test +#[0-9]+: .* sec$' "$log" | sed -E 's/^.*Test +#[0-9]+: +([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
    sort -rn | head -n 20 >"$logs/$stage-slowest.log"
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  local total failures
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  failures=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  if [ "$rc" -eq 0 ] && [ -n "$line" ]; then
    record passed "$stage suite" "$total tests" "$took"
  else
    failures_of "$log"
    if [ -n "$line" ]; then
      # The names of the failed tests, for the closing lines.
      local names
      names=$(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]*[0-9]+ - ' |
        sed -E 's/^[[:space:]]*[0-9]+ - ([^ ]+).*/\1/' | head -n 5 | paste -sd ' ' -)
      # A few failures get one more run, alone: a test that passes then failed on the load of the
      # parallel run or on the sanitizer runtime's own exit-time leak scan, whose thread tracer can
      # crash on the GL driver's threads (the second run leaves that scan out). The summary names
      # them either way.
      local rerun="$logs/$stage-rerun.log"
      if [ "$failures" -le 3 ] && (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ctest --output-on-failure --rerun-failed --timeout "$timeout") >"$rerun" 2>&1; then
        echo "-- $stage: $names failed in the parallel run and passed when run again (log: ${rerun#"$root"/})"
        record passed "$stage suite" "$total tests; passed on a second run without the leak scan: $names" $((SECONDS - start))
        return 0
      fi
      record failed "$stage suite" "$failures of $total tests failed${names:+: $names}" "$took"
    else
      record failed "$stage suite" "ctest did not finish (status $rc), see ${log#"$root"/}" "$took"
    fi
  fi
}

# fuzz_one EXE: one short run of a fuzz target over a copy of its seeds. Output goes to its own
# log; a crash, leak, time-out or memory blow-up leaves its input in the crash folder.
fuzz_one() {
  local exe=$1 name=${1##*/fuzz_}
  local log="$fuzz_logs/$name.log"
  local corpus start=$SECONDS
  corpus=$(mktemp -d "$fuzz_dir/corpus-run-$name-XXXXXX")
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  (cd "$fuzz_dir" && "$exe" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb="$fuzz_rss" -print_final_stats=1 \
    -artifact_prefix="$crashes/$name-" "$corpus") >"$log" 2>&1
  echo $? >"$fuzz_logs/$name.status"
  echo $((SECONDS - start)) >"$fuzz_logs/$name.seconds"
  rm -rf "$corpus"
}

start=$SECONDS
"$root/scripts/setup.sh" >"$logs/setup.log" 2>&1
if [ $? -eq 0 ]; then
  record passed setup "" $((SECONDS - start))
else
  tail -n 30 "$logs/setup.log"
  record failed setup "see build/logs/setup.log" $((SECONDS - start))
fi

release_dir="$root/build/release"
if build normal "$release_dir" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DFERNWAKE_TEST_COMPILE_OPTIONS=-O1; then
  suite normal "$release_dir" 300
  # The desktop window end to end, under Xvfb when it is installed.
  window_log="$logs/window.log"
  window_start=$SECONDS
  echo "== window: the desktop window under Xvfb (log: ${window_log#"$root"/})"
  "$root/scripts/test-window.sh" "$release_dir/programs/fernwake" >"$window_log" 2>&1
  case $? in
    0) record passed window "" $((SECONDS - window_start)) ;;
    77) record skipped window "$(tail -n 1 "$window_log")" $((SECONDS - window_start)) ;;
    *) cat "$window_log"; record failed window "see ${window_log#"$root"/}" $((SECONDS - window_start)) ;;
  esac
fi

# The leak scan follows the dynamic TLS blocks it saw handed out; the GL driver's loaded modules
# leave it ranges that are no longer valid, and its thread tracer crashes on them at exit. The
# game's own thread-locals are static TLS and are still scanned.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize_dir="$root/build/sanitize"
fuzz_dir="$sanitize_dir"
crashes="$fuzz_dir/crashes"
fuzz_logs="$logs/fuzz"
sanitize_built=0
if build sanitizer "$sanitize_dir" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
  -DFERNWAKE_SANITIZE=ON -DFERNWAKE_FUZZ=ON -DFERNWAKE_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DFERNWAKE_TEST_COMPILE_OPTIONS=-O0; then
  sanitize_built=1
  suite sanitizer "$sanitize_dir" 600
fi

if [ "$sanitize_built" -eq 1 ]; then
  fuzz_start=$SECONDS
  mkdir -p "$crashes" "$fuzz_logs"
  rm -f "$fuzz_logs"/*
  # Several targets at once: one core each, and no more at a time than memory allows at the
  # per-run limit.
  fuzz_rss=2048
  memory_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  fuzz_jobs=$((memory_mb / fuzz_rss))
  [ "$fuzz_jobs" -gt "$jobs" ] && fuzz_jobs=$jobs
  [ "$fuzz_jobs" -lt 1 ] && fuzz_jobs=1
  targets=()
  for exe in "$fuzz_dir"/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] && targets+=("$exe")
  done
  echo "== fuzz: ${#targets[@]} targets, ${FUZZ_SECONDS:-20} s each, $fuzz_jobs at a time (logs: ${fuzz_logs#"$root"/})"
  running=0
  for exe in "${targets[@]}"; do
    if [ "$running" -ge "$fuzz_jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
    fuzz_one "$exe" &
    running=$((running + 1))
  done
  wait
  summary+=("$(printf '%-28s %-7s %8s  %s' "fuzz (all targets)" "" \
    "$(printf '%3dm%02ds' $(((SECONDS - fuzz_start) / 60)) $(((SECONDS - fuzz_start) % 60)))" \
    "${#targets[@]} targets, $fuzz_jobs at a time")")
  for exe in "${targets[@]}"; do
    name=${exe##*/fuzz_}
    log="$fuzz_logs/$name.log"
    took=$(cat "$fuzz_logs/$name.seconds" 2>/dev/null || echo 0)
    status=$(cat "$fuzz_logs/$name.status" 2>/dev/null || echo 1)
    runs=$(grep -Eo '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n 1)
    if [ "$status" -eq 0 ]; then
      record passed "fuzz $name" "${runs:-?} runs" "$took"
    else
      echo "-- fuzz $name failed (status $status); its log, from the first error:"
      # The sanitizer's or libFuzzer's report and stack trace, without the dictionary it suggests.
      excerpt=$(awk '/==[0-9]+== ?ERROR|^ERROR: libFuzzer|runtime error:|deadly signal/ { on = 1 }
                     /^###### |^".*" # Uses: / { next }
                     on { print }' "$log" | head -n 150)
      if [ -n "$excerpt" ]; then echo "$excerpt"; else tail -n 40 "$log"; fi
      input=$(grep -Eo 'Test unit written to [^ ]+' "$log" | tail -n 1 | sed 's/^Test unit written to //')
      [ -n "$input" ] && input=${input#"$root"/}
      record failed "fuzz $name" "after ${runs:-?} runs; input: ${input:-none written} (crash folder: ${crashes#"$root"/}/)" "$took"
    fi
  done
fi

# What the compiler cache saved across the two builds.
hits=0
calls=0
for stats in "$release_dir"/ccache-stats.log "$sanitize_dir"/ccache-stats.log; do
  [ -f "$stats" ] || continue
  h=$(grep -cE '^(direct|preprocessed)_cache_hit$' "$stats")
  m=$(grep -cE '^cache_miss$' "$stats")
  hits=$((hits + h))
  calls=$((calls + h + m))
done

echo
echo "== summary (logs in build/logs/)"
printf '%s\n' "${summary[@]}"
if [ "$calls" -gt 0 ]; then
  echo "compiler cache: $hits of $calls compiles were hits ($((100 * hits / calls))%)"
elif command -v ccache >/dev/null; then
  echo "compiler cache: nothing was compiled"
else
  echo "compiler cache: ccache is not installed"
fi
echo "wall time: $((SECONDS / 60))m$(printf '%02d' $((SECONDS % 60)))s"
if [ "$failed" -eq 0 ]; then
  echo "all stages passed: $passed passed, $failed failed"
  exit 0
fi
printf 'failed: %s\n' "${failed_stages[@]}"
echo "FAILED: $passed passed, $failed failed"
exit 1
