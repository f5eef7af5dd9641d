#!/bin/bash
# Export throughput and memory of the data export engine, side by side with
# psql's own \copy (not run in CI); then the converter's own export of the
# same kind of table from PostgreSQL and from MariaDB, at ROWS and four times
# ROWS, beside psql \copy and the mariadb client (bench/converter-export.sh).
#
#   bench/export-throughput.sh            # 1,000,000 rows; LOB tables of 2,000 x 1 MB, 4,000 x 1 MB, 2 x 200 MB
#   ROWS=100000 LOB_ROWS=200 BIG_MB=20 bench/export-throughput.sh    # a smaller run
#
# Builds an optimised tree of its own (no sanitizers) and runs the disabled
# benchmarks of the export library's test program, each case in a process of
# its own so that its peak resident memory (VmHWM) is its own. Every case
# starts a throwaway PostgreSQL 15 as the tests do. Beside each wall time the
# client's own CPU time is printed: on a shared machine it varies less.
# Figures and where the time goes: bench/export-throughput.md.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
rows=${ROWS:-1000000}
lobRows=${LOB_ROWS:-2000}
bigMb=${BIG_MB:-200}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=ON >/dev/null
cmake --build "$build" --target VQDataProcessor_tests VQDataProcessor VQDBOdbc Morvane VQImLA VQXSLTWrapper \
    VQDBSQLConverter VQDBSQLTranslator VQParser ShippedGrammars ShippedRules --parallel "${JOBS:-4}" >/dev/null

program="$build/bin/VQDataProcessor_tests"
run() {
    "$program" --gtest_also_run_disabled_tests --gtest_filter="$1" 2>&1 | grep -v '^\[\|^Running main\|^Note:\|^$' || true
}

echo "== delimited export of $rows rows"
MORVANE_BENCH_ROWS="$rows" run 'ExportBench.DISABLED_Throughput'
echo "== the same rows only fetched (the driver's and the result-set connection's own rate)"
MORVANE_BENCH_ROWS="$rows" run 'ExportBench.DISABLED_ThroughputFetchOnly'
echo "== the same rows only fetched through a cursor of 10,000 rows (UseDeclareFetch): the driver's memory no longer grows with the table"
MORVANE_BENCH_ROWS="$rows" MORVANE_BENCH_FETCH=10000 run 'ExportBench.DISABLED_ThroughputFetchOnly'
echo "== $lobRows rows of 1 MB LOBs"
MORVANE_BENCH_LOB_ROWS="$lobRows" MORVANE_BENCH_LOB_MB=1 run 'ExportBench.DISABLED_LobMemory'
echo "== $((lobRows * 2)) rows of 1 MB LOBs (the peak must not grow with the row count)"
MORVANE_BENCH_LOB_ROWS=$((lobRows * 2)) MORVANE_BENCH_LOB_MB=1 run 'ExportBench.DISABLED_LobMemory'
echo "== 2 rows of $bigMb MB LOBs"
MORVANE_BENCH_LOB_ROWS=2 MORVANE_BENCH_LOB_MB="$bigMb" run 'ExportBench.DISABLED_LobMemory'
echo "== the same rows only fetched and read in pieces (the driver's own peak)"
MORVANE_BENCH_LOB_ROWS=2 MORVANE_BENCH_LOB_MB="$bigMb" run 'ExportBench.DISABLED_LobMemoryFetchOnly'
echo "== the converter's own export of $rows and $((rows * 4)) rows beside psql \\copy and the mariadb client"
BIN="$build/bin" "$root/bench/converter-export.sh" --no-build --scales="$rows $((rows * 4))"
