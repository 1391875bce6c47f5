#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build (with the desktop
# window end to end under Xvfb, skipped and said so where Xvfb is missing), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a short run over its seeds.
#
# Each stage's full output goes to a log under build/logs/; the terminal shows what failed and, at
# the end, one line per stage and a closing "N passed, N failed" line. The exit status is 0 only
# when every stage passed. FUZZ_SECONDS sets the length of each fuzz run (default 20).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
logs="$root/build/logs"
mkdir -p "$logs"
rm -f "$logs"/*.log

summary=()
passed=0
failed=0

# record STATUS NAME DETAIL: one line of the summary. A skipped stage counts as neither.
record() {
  if [ "$1" = passed ]; then passed=$((passed + 1)); elif [ "$1" != skipped ]; then failed=$((failed + 1)); fi
  summary+=("$(printf '%-28s %-7s %s' "$2" "$1" "$3")")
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
  echo "== $stage: building in ${dir#"$root"/} (log: ${log#"$root"/})"
  if "$root/scripts/build.sh" "$dir" "$@" >"$log" 2>&1; then
    record passed "$stage build" "$(tail -n 1 "$log" | grep '^build: ' | sed 's/^build: //')"
    return 0
  fi
  grep -E -A 12 '^FAILED:|error:|CMake Error' "$log" | head -n 200
  echo "(last lines of the build log)"
  tail -n 20 "$log"
  record failed "$stage build" "see ${log#"$root"/}"
  return 1
}

# suite STAGE DIR TIMEOUT: runs ctest in DIR.
suite() {
  local stage=$1 dir=$2 timeout=$3
  local log="$logs/$stage-suite.log"
  echo "== $stage: running the tests (log: ${log#"$root"/})"
  (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout "$timeout") >"$log" 2>&1
  local rc=$?
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  local total failures
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  failures=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  if [ "$rc" -eq 0 ] && [ -n "$line" ]; then
    record passed "$stage suite" "$total tests"
  else
    failures_of "$log"
    if [ -n "$line" ]; then
      record failed "$stage suite" "$failures of $total tests failed"
    else
      record failed "$stage suite" "ctest did not finish (status $rc), see ${log#"$root"/}"
    fi
  fi
}

# fuzz_one EXE: one short run of a fuzz target over a copy of its seeds. Output goes to its own
# log; a crash, leak, time-out or memory blow-up leaves its input in the crash folder.
fuzz_one() {
  local exe=$1 name=${1##*/fuzz_}
  local log="$fuzz_logs/$name.log"
  local corpus
  corpus=$(mktemp -d "$fuzz_dir/corpus-run-$name-XXXXXX")
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  (cd "$fuzz_dir" && "$exe" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb="$fuzz_rss" -print_final_stats=1 \
    -artifact_prefix="$crashes/$name-" "$corpus") >"$log" 2>&1
  echo $? >"$fuzz_logs/$name.status"
  rm -rf "$corpus"
}

"$root/scripts/setup.sh" >"$logs/setup.log" 2>&1
if [ $? -eq 0 ]; then
  record passed setup ""
else
  tail -n 30 "$logs/setup.log"
  record failed setup "see build/logs/setup.log"
fi

if build normal "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  suite normal "$root/build/test" 300
  # The desktop window end to end, under Xvfb when it is installed.
  window_log="$logs/window.log"
  echo "== window: the desktop window under Xvfb (log: ${window_log#"$root"/})"
  "$root/scripts/test-window.sh" "$root/build/test/programs/fernwake" >"$window_log" 2>&1
  case $? in
    0) record passed window "" ;;
    77) record skipped window "$(tail -n 1 "$window_log")" ;;
    *) cat "$window_log"; record failed window "see ${window_log#"$root"/}" ;;
  esac
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if build sanitizer "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DFERNWAKE_SANITIZE=ON -DFERNWAKE_BENCH=OFF; then
  suite sanitizer "$root/build/asan" 600
fi

fuzz_dir="$root/build/fuzz"
crashes="$fuzz_dir/crashes"
fuzz_logs="$logs/fuzz"
if build fuzz "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERNWAKE_FUZZ=ON -DFERNWAKE_TESTS=OFF \
  -DFERNWAKE_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++; then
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
  for exe in "${targets[@]}"; do
    name=${exe##*/fuzz_}
    log="$fuzz_logs/$name.log"
    status=$(cat "$fuzz_logs/$name.status" 2>/dev/null || echo 1)
    runs=$(grep -Eo '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n 1)
    if [ "$status" -eq 0 ]; then
      record passed "fuzz $name" "${runs:-?} runs"
    else
      echo "-- fuzz $name failed (status $status); its log, from the first error:"
      # The sanitizer's or libFuzzer's report and stack trace, without the dictionary it suggests.
      excerpt=$(awk '/==[0-9]+== ?ERROR|^ERROR: libFuzzer|runtime error:|deadly signal/ { on = 1 }
                     /^###### |^".*" # Uses: / { next }
                     on { print }' "$log" | head -n 150)
      if [ -n "$excerpt" ]; then echo "$excerpt"; else tail -n 40 "$log"; fi
      input=$(grep -Eo 'Test unit written to [^ ]+' "$log" | tail -n 1 | sed 's/^Test unit written to //')
      [ -n "$input" ] && input=${input#"$root"/}
      record failed "fuzz $name" "after ${runs:-?} runs; input: ${input:-none written} (crash folder: ${crashes#"$root"/}/)"
    fi
  done
fi

# What the compiler cache saved across the three builds.
hits=0
calls=0
for stats in "$root"/build/test/ccache-stats.log "$root"/build/asan/ccache-stats.log "$fuzz_dir"/ccache-stats.log; do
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
if [ "$failed" -eq 0 ]; then
  echo "all stages passed: $passed passed, $failed failed"
  exit 0
fi
echo "FAILED: $passed passed, $failed failed"
exit 1
