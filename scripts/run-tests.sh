#!/usr/bin/env bash
# Installs what is needed, checks the links of the README and docs/ and
# configures the fuzz harnesses' tree (both cheap, first), builds the test
# tree (AddressSanitizer and UndefinedBehaviorSanitizer on) and runs every
# test: each test as a process of its own (ctest), each test program whole
# (whole-programs.sh), and the threaded parts under ThreadSanitizer in a tree
# of their own (tsan-tests.sh).
#
# The runs share the machine instead of following one another, so that no
# long serial chain is left alone at the end with the other cores idle:
# - the ThreadSanitizer tree builds from the start at the lowest priority,
#   taking only the cores the others leave idle (the links of the test
#   tree, the tests that wait on a server), and at the normal one once ctest
#   is done, so that other work on the machine cannot hold it back for good;
# - the two longest whole programs, the end-to-end one (one serial chain
#   about as long as all of ctest on eight cores) and the rules' one, are
#   built first and run whole while the rest of the tree builds (each as a
#   few processes that share its tests, see whole-programs.sh); what they
#   run and load (Morvane, VQImLA, the plug-ins, rules and grammars) is what
#   they are built after, and the rest of the build writes none of it;
# - the other programs run whole beside ctest on half the cores, longest
#   first, the three longest of them (the converter's, the data export's
#   and the wizard's, each about as long as ctest) in shares as the first
#   two;
# - the ThreadSanitizer tests run once ctest is done, beside the whole
#   programs still running.
# Every run goes to its end; any failure fails the script, after each run's
# findings are shown. The largest resident size of any program of the run
# (a compiler, a test, a converter a test ran) is printed at the end, by
# run: each run is waited for through scripts/peak-memory.py, which reads
# the kernel's own figure of the processes it waited for, at no cost while
# they run.
#   MORVANE_WHOLE_JOBS  whole programs at once beside ctest (default: half
#                       of the test jobs)
set -euo pipefail
# Each background run in a process group of its own, so that an early exit
# can stop it with everything it started.
set -m
cd "$(dirname "$0")/.."
root=$PWD
# The machine's memory bounds what runs at once as much as its cores do:
# each test process of the sanitized tree, with the converters and the
# servers it starts, holds up to about a gigabyte (the programs' quarantine
# is bounded, Sources/Testing/support/SanitizerDefaults.c), and a compile
# or link of the tree up to two. On 8 cores that other work shared, the
# builds and test runs side by side ran the machine out of memory, and the
# kernel killed a converter in the middle of its test. Jobs are a core
# each, but no more than the memory holds: a test job for each 2.5 GiB, a
# build job for each 2 GiB (the ThreadSanitizer build, beside the test
# tree's, half as many), and while the rest of the test tree builds beside
# the first two programs' shares, a build job for each 2 GiB left after a
# gigabyte a share.
cores=$(nproc)
mem_gib=$(($(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) / 1048576))
at_most() { echo $(($1 < 1 ? 1 : $1 < cores ? $1 : cores)); }
first_jobs=$((2 * ${MORVANE_WHOLE_SHARDS:-3}))
jobs=$(at_most $((mem_gib * 2 / 5)))
build_jobs=$(at_most $((mem_gib / 2)))
beside_first_jobs=$(at_most $(((mem_gib - first_jobs) / 2)))
whole_jobs=${MORVANE_WHOLE_JOBS:-$(((jobs + 1) / 2))}
export MORVANE_TSAN_JOBS=${MORVANE_TSAN_JOBS:-$(at_most $((build_jobs / 2)))}
echo "$cores cores, $mem_gib GiB: $build_jobs build jobs ($beside_first_jobs beside the first two programs," \
  "$MORVANE_TSAN_JOBS for ThreadSanitizer's), $jobs test jobs, $whole_jobs whole programs beside them"

# The largest resident size of each run, read as each ends.
peaks=$root/build/peak-memory.txt
mkdir -p build
rm -f "$peaks"
export MORVANE_PEAK_FILE=$peaks
peak() {
  local label=$1
  shift
  python3 "$root/scripts/peak-memory.py" "$peaks" "$label" "$@"
}

stage_start=$SECONDS
stage() {
  echo "==== $1: $((SECONDS - stage_start)) s (total $SECONDS s)"
  stage_start=$SECONDS
}

background=()
stop_background() {
  local pid
  for pid in "${background[@]}"; do
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
}
trap stop_background EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bash scripts/install-deps.sh
stage "install"

# Every relative link of the README and the docs pages names a file that
# exists (and a heading that exists): cheap, so before anything is built.
python3 scripts/check-links.py README.md docs
stage "link check"

# The fuzz harnesses' tree configures with the recipe its CMakeLists.txt
# documents, and holds the harnesses (configure only: nothing of it is built
# or run here; the test tree builds the harnesses' own tests and replays the
# whole conversions' mended inputs without libFuzzer, as ctest entries of
# its own: FuzzHarness_tests, fuzz_script_conversion_regressions/0 to /3).
mkdir -p build
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON -DMORVANE_FUZZ=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >build/fuzz-configure.log 2>&1 ||
  { cat build/fuzz-configure.log; exit 1; }
grep -q 'fuzz_grammar_tables' build/fuzz/build.ninja ||
  { echo "The fuzz tree configured without its harnesses (build/fuzz-configure.log)" >&2; exit 1; }
stage "fuzz tree configure"

tsan_log=$root/build/tsan-build.log
mkdir -p build
peak "ThreadSanitizer build" nice -n 19 bash scripts/tsan-tests.sh build >"$tsan_log" 2>&1 &
tsan_build=$!
background+=("$tsan_build")

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON
tree=$root/build/test
# Each production source is compiled once in the tree: a second compilation
# of one is a second copy to build on every landing (cheap: it reads the
# configured tree's compilations).
python3 scripts/check-compiled-once.py build/test
first_whole="E2E_tests MorvaneRules_tests"
# shellcheck disable=SC2086 # the names are words of their own
peak "test tree build (the first two programs)" cmake --build build/test --parallel "$build_jobs" --target $first_whole
stage "test tree build: the end-to-end and rules programs"

# The two programs whole, each as one process, from now on.
first_log=$tree/whole-programs-first.log
MORVANE_WHOLE_ONLY=$first_whole MORVANE_WHOLE_JOBS=$first_jobs MORVANE_WHOLE_LOGS=$tree/whole-programs-first \
  bash scripts/whole-programs.sh "$tree" >"$first_log" 2>&1 &
first=$!
background+=("$first")

peak "test tree build (the rest)" cmake --build build/test --parallel "$beside_first_jobs"
stage "test tree build: the rest"

cd build/test
# CTest starts the tests it knows to be long first, from the times of the
# tree's last run; a fresh tree has none, so it starts from the shipped list
# (times of a full run; refresh it from Testing/Temporary/CTestCostData.txt).
if [[ ! -s Testing/Temporary/CTestCostData.txt ]]; then
  mkdir -p Testing/Temporary
  { cat "$root/scripts/test-costs.txt"; echo ---; } >Testing/Temporary/CTestCostData.txt
fi

whole_log=$tree/whole-programs.log
MORVANE_WHOLE_SKIP=$first_whole MORVANE_WHOLE_JOBS=$whole_jobs \
  bash "$root/scripts/whole-programs.sh" "$tree" >"$whole_log" 2>&1 &
whole=$!
background+=("$whole")

failed=()
peak "ctest (its largest test and what that test ran)" ctest --output-on-failure -j"$jobs" || failed+=(ctest)
stage "ctest"

# The threaded parts once more, under ThreadSanitizer, beside the whole
# programs still running.
cd "$root"
# Lowering the niceness back needs root, as CI runs; without it the build
# goes on where it was.
renice -n 0 -g "$tsan_build" >/dev/null 2>&1 || true
if wait "$tsan_build"; then
  stage "ThreadSanitizer build (after ctest)"
  peak "ThreadSanitizer tests" bash scripts/tsan-tests.sh run || failed+=(ThreadSanitizer)
  stage "ThreadSanitizer tests"
else
  tail -n 80 "$tsan_log"
  failed+=("ThreadSanitizer build")
fi

# Every test program once more, each as one process: a test that leans on
# what another of its program left behind fails here.
wait "$first" || failed+=("whole programs ($first_whole)")
cat "$first_log"
wait "$whole" || failed+=("whole programs")
cat "$whole_log"
stage "whole programs (after the above)"

# Each run's largest program, the largest first, and the largest of all.
python3 scripts/peak-memory.py --report "$peaks"

if ((${#failed[@]})); then
  # The failed tests once more at the very end, where a reader of the
  # output's last lines finds them.
  if [[ " ${failed[*]} " == *" ctest "* && -s $tree/Testing/Temporary/LastTestsFailed.log ]]; then
    echo "ctest's failed tests:" >&2
    sed 's/^/  /' "$tree/Testing/Temporary/LastTestsFailed.log" >&2
  fi
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "every run passed in $SECONDS s"
