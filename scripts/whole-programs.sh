#!/usr/bin/env bash
# Runs every GoogleTest program of a built test tree whole, as one process
# each. ctest starts one process per test, which hides a test that leans on
# what another test of its program left behind (a process-wide table emptied,
# a database name already taken on the program's shared server); this run
# shows it. Each program runs in the folder and with the sanitizer settings
# that ctest gives its tests, side by side with the others; any failure fails
# the run, and the failing programs' logs are printed. The five longest
# programs (the end-to-end, rules, converter, data export and wizard ones),
# each a serial chain of tests that wait on servers or on the programs they
# run, as long as ctest or longer, run as a few processes that each take a
# share of their tests, the shares of about equal time by the tests' times
# in ctest's cost files (scripts/test-shares.py): each share still runs its
# tests one after another in one process, and the chains end sooner on a
# machine that other work shares.
#   scripts/whole-programs.sh [tree]     (default build/test)
#   MORVANE_WHOLE_JOBS  programs at once (default: nproc)
#   MORVANE_WHOLE_LOGS  folder of the logs (default: <tree>/whole-programs)
#   MORVANE_WHOLE_ONLY  only these programs (names, e.g. "E2E_tests")
#   MORVANE_WHOLE_SKIP  all but these programs (left to another run)
#   MORVANE_WHOLE_TIMEOUT  seconds a program may run (default 2700)
#   MORVANE_WHOLE_SHARDS  processes a program the five longest programs run
#                       as together (default 3; 1 runs each as one
#                       process), dealt out among those of the run by the
#                       time of their tests
#   MORVANE_PEAK_FILE   where each program's largest resident size (its own
#                       and that of what it ran) is added as a line
#                       (scripts/peak-memory.py; default: not recorded)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tree=$(cd "${1:-build/test}" && pwd)
jobs=${MORVANE_WHOLE_JOBS:-$(nproc)}
logs=${MORVANE_WHOLE_LOGS:-$tree/whole-programs}
rm -rf "$logs"
mkdir -p "$logs"

# The programs, their folders, from the files gtest_discover_tests leaves.
list="$logs/programs"
find "$tree" -name '*\[1\]_include.cmake' -print0 | sort -z | while IFS= read -r -d '' include; do
  exe=$(sed -n 's/.*TEST_EXECUTABLE \[==\[\(.*\)\]==\].*/\1/p' "$include" | head -n 1)
  dir=$(sed -n 's/.*TEST_WORKING_DIR \[==\[\(.*\)\]==\].*/\1/p' "$include" | head -n 1)
  if [[ -z $exe || -z $dir ]]; then
    echo "whole-programs: cannot read $include" >&2
    exit 1
  fi
  printf '%s\t%s\n' "$exe" "$dir"
done >"$list"
if [[ ! -s $list ]]; then
  echo "whole-programs: no test programs under $tree" >&2
  exit 1
fi
# A run of a part of the programs: every name given must be a program.
select_programs() {
  local keep=$1 name names=()
  read -r -a names <<<"$2"
  for name in "${names[@]}"; do
    if ! grep -qF "/$name"$'\t' "$list"; then
      echo "whole-programs: no test program $name under $tree" >&2
      exit 1
    fi
  done
  local pattern
  pattern="/($(IFS='|' && echo "${names[*]}"))"$'\t'
  if [[ $keep == only ]]; then
    grep -E "$pattern" "$list" >"$list.part" || true
  else
    grep -vE "$pattern" "$list" >"$list.part" || true
  fi
  mv "$list.part" "$list"
}
if [[ -n ${MORVANE_WHOLE_ONLY:-} ]]; then
  select_programs only "$MORVANE_WHOLE_ONLY"
fi
if [[ -n ${MORVANE_WHOLE_SKIP:-} ]]; then
  select_programs skip "$MORVANE_WHOLE_SKIP"
fi

# Each of the longest programs once per share, the share's number and the
# count of shares as a third field. Each share's tests are written to
# <logs>/<program>.share<number>.filter, dealt out by their times (the
# tree's ctest costs, else the shipped list); where the program cannot list
# them, GoogleTest's own shards deal them out by their order.
shards=${MORVANE_WHOLE_SHARDS:-3}
if ! [[ $shards =~ ^[1-9][0-9]*$ ]]; then
  echo "whole-programs: MORVANE_WHOLE_SHARDS must be a whole number from 1, not '$shards'" >&2
  exit 1
fi
sharded=" E2E_tests MorvaneRules_tests Morvane_tests VQDataProcessor_tests MorvaneWzd_tests "
costs=("$tree/Testing/Temporary/CTestCostData.txt" "$root/scripts/test-costs.txt")
# The shares of the run's long programs together, MORVANE_WHOLE_SHARDS a
# program, dealt out among them by the time of their tests: the end-to-end
# program's tests take about three times the rules program's, and with
# three shares each its shares were the end of the whole run. Where a
# program cannot list its tests, each takes MORVANE_WHOLE_SHARDS.
declare -A share_count=()
while IFS= read -r line; do
  name=$(basename "${line%%$'\t'*}")
  if [[ $sharded == *" $name "* ]]; then
    printf '%s\n' "$line"
  fi
done <"$list" >"$list.long"
if ((shards > 1)) && [[ -s $list.long ]]; then
  if python3 "$root/scripts/test-shares.py" --counts "$((shards * $(wc -l <"$list.long")))" "$list.long" \
    "${costs[@]}" >"$list.counts"; then
    while IFS=$'\t' read -r exe count; do
      share_count[$(basename "$exe")]=$count
      echo "whole-programs: $(basename "$exe"): $count shares" >&2
    done <"$list.counts"
  else
    echo "whole-programs: the long programs' shares are $shards each" >&2
  fi
fi
while IFS= read -r line; do
  name=$(basename "${line%%$'\t'*}")
  count=${share_count[$name]:-$shards}
  if ((count > 1)) && [[ $sharded == *" $name "* ]]; then
    IFS=$'\t' read -r exe dir <<<"$line"
    (cd "$dir" && python3 "$root/scripts/test-shares.py" "$exe" "$count" "$logs/$name.share" "${costs[@]}") >&2 ||
      echo "whole-programs: $name: its shares are GoogleTest's own" >&2
    for ((i = 0; i < count; i++)); do
      printf '%s\t%s/%s\n' "$line" "$i" "$count"
    done
  else
    printf '%s\n' "$line"
  fi
done <"$list" >"$list.shares"
mv "$list.shares" "$list"

# A program still running after this long is stopped and fails: a hang,
# not a slow machine (the end-to-end and rules programs took half an hour
# on eight cores that other work shared).
program_timeout=${MORVANE_WHOLE_TIMEOUT:-2700}

run_one() {
  local exe dir share name start rc=0
  IFS=$'\t' read -r exe dir share <<<"$1"
  name=$(basename "$exe")
  # A share's tests: those of its filter, or GoogleTest's shard of its
  # number.
  local shard_env=()
  if [[ -n $share ]]; then
    name="$name.share${share%/*}"
    if [[ -s $logs/$name.filter ]]; then
      shard_env=(GTEST_FILTER="$(<"$logs/$name.filter")")
    else
      shard_env=(GTEST_SHARD_INDEX="${share%/*}" GTEST_TOTAL_SHARDS="${share#*/}")
    fi
  fi
  local watch=()
  if [[ -n ${MORVANE_PEAK_FILE:-} ]]; then
    watch=(python3 "$root/scripts/peak-memory.py" "$MORVANE_PEAK_FILE" "whole program $name")
  fi
  start=$(date +%s)
  (cd "$dir" && "${watch[@]}" env "${shard_env[@]}" ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout --kill-after=30 "$program_timeout" "$exe") >"$logs/$name.log" 2>&1 </dev/null || rc=$?
  # LeakSanitizer's own tracer can crash while it stops the program's
  # threads at exit ("Tracer caught signal 11", "LeakSanitizer has
  # encountered a fatal error"): that says nothing of a program whose tests
  # all passed, and no leak was checked. Such a run goes once more, whole.
  if [[ $rc != 0 ]] && grep -q 'LeakSanitizer has encountered a fatal error' "$logs/$name.log" &&
    grep -q '^\[  PASSED  \]' "$logs/$name.log" && ! grep -q '^\[  FAILED  \]' "$logs/$name.log"; then
    mv "$logs/$name.log" "$logs/$name.tracer-crash.log"
    echo "whole-programs: $name: LeakSanitizer's tracer crashed after every test passed; run again" >&2
    rc=0
    (cd "$dir" && "${watch[@]}" env "${shard_env[@]}" ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      timeout --kill-after=30 "$program_timeout" "$exe") >"$logs/$name.log" 2>&1 </dev/null || rc=$?
  fi
  printf '%s %s %ss\n' "$([[ $rc == 0 ]] && echo passed || echo "FAILED($rc)")" "$name" "$(($(date +%s) - start))" |
    tee "$logs/$name.result"
}
export -f run_one
export logs program_timeout root

# The longest programs first, longest of all first, so that none of them
# starts last (the order of their times in a full run); the others after
# them in the order of their folders.
longest=(E2E Morvane VQDataProcessor MorvaneWzd MorvaneRules VQXSLTWrapper VQDBOdbcQueries VQImLA VQModel
  WizardE2E VQDBOdbc MorvaneReading MorvaneWzdOptions VQResultSet VQTypemaps VQOptions)
{
  for name in "${longest[@]}"; do
    grep -F "/${name}_tests"$'\t' "$list" || true
  done
  grep -vE "/($(IFS='|' && echo "${longest[*]}"))_tests"$'\t' "$list" || true
} | xargs -d '\n' -n 1 -P "$jobs" bash -c 'run_one "$1"' _

failed=0
for result in "$logs"/*.result; do
  if ! grep -q '^passed ' "$result"; then
    failed=1
    name=$(basename "$result" .result)
    echo "===== $name, run whole: the end of its output"
    grep -E '^\[  FAILED  \]' "$logs/$name.log" || true
    tail -n 60 "$logs/$name.log"
  fi
done
total=$(wc -l <"$list")
ran=$(find "$logs" -name "*.result" | wc -l)
if [[ $ran != "$total" ]]; then
  echo "whole-programs: $ran of $total programs reported" >&2
  failed=1
fi
exit "$failed"
