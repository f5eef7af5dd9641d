#!/usr/bin/env bash
# Installs what is needed, builds the test tree (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs every test: each test as a process
# of its own (ctest), each test program whole (whole-programs.sh), and the
# threaded parts under ThreadSanitizer in a tree of their own (tsan-tests.sh).
#
# The three runs share the machine instead of following one another: a whole
# program is one long serial chain (the end-to-end program alone takes about
# as long as all of ctest on eight cores), and the ThreadSanitizer tree is a
# build of its own, so run one after the other they left most cores idle for
# minutes. The whole programs run beside ctest on half the cores, longest
# first; the ThreadSanitizer tree builds at the lowest priority beside both,
# taking only the cores they leave idle, and its tests run once it is built.
# Every run goes to its end; any failure fails the script, after each run's
# findings are shown.
#   MORVANE_WHOLE_JOBS  whole programs at once (default: half of nproc)
set -euo pipefail
# Each background run in a process group of its own, so that an early exit
# can stop it with everything it started.
set -m
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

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
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON
cmake --build build/test --parallel "$jobs"
stage "test tree build"

tsan_log=$root/build/tsan-build.log
nice -n 19 bash scripts/tsan-tests.sh build >"$tsan_log" 2>&1 &
tsan_build=$!
background+=("$tsan_build")

cd build/test
# CTest starts the tests it knows to be long first, from the times of the
# tree's last run; a fresh tree has none, so it starts from the shipped list
# (times of a full run; refresh it from Testing/Temporary/CTestCostData.txt).
if [[ ! -s Testing/Temporary/CTestCostData.txt ]]; then
  mkdir -p Testing/Temporary
  { cat "$root/scripts/test-costs.txt"; echo ---; } >Testing/Temporary/CTestCostData.txt
fi

whole_log=$PWD/whole-programs.log
MORVANE_WHOLE_JOBS=${MORVANE_WHOLE_JOBS:-$(((jobs + 1) / 2))} \
  bash "$root/scripts/whole-programs.sh" "$PWD" >"$whole_log" 2>&1 &
whole=$!
background+=("$whole")

failed=()
ctest --output-on-failure -j"$jobs" || failed+=(ctest)
stage "ctest"

# Every test program once more, each as one process: a test that leans on
# what another of its program left behind fails here.
wait "$whole" || failed+=(whole-programs)
cat "$whole_log"
stage "whole programs (after ctest)"

# The threaded parts once more, under ThreadSanitizer.
if wait "$tsan_build"; then
  stage "ThreadSanitizer build (after the above)"
  cd "$root"
  bash scripts/tsan-tests.sh run || failed+=(ThreadSanitizer)
  stage "ThreadSanitizer tests"
else
  tail -n 80 "$tsan_log"
  failed+=("ThreadSanitizer build")
fi

if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "every run passed in $SECONDS s"
