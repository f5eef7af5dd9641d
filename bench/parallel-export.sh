#!/bin/bash
# Throughput of the parallel data export with 1, 2, 4 and 8 convert threads,
# side by side with psql's own \copy of the same PostgreSQL 15 table (not
# run in CI).
#
#   bench/parallel-export.sh               # 1,000,000 rows
#   ROWS=100000 bench/parallel-export.sh   # a smaller run
#
# Builds an optimised tree of its own (no sanitizers) and runs the disabled
# benchmark of the export library's test program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
rows=${ROWS:-1000000}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=ON >/dev/null
cmake --build "$build" --target VQDataProcessor_tests VQDataProcessor VQDBOdbc --parallel "${JOBS:-4}" >/dev/null

MORVANE_BENCH_ROWS="$rows" "$build/bin/VQDataProcessor_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='ParallelBench.DISABLED_Throughput' 2>&1 | grep -v '^\[\|^Running main\|^Note:\|^$' || true
