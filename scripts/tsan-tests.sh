#!/usr/bin/env bash
# Builds the ThreadSanitizer tree and runs the tests of the threaded parts
# in it: the state machines and pipelines of the parallel export, the
# data files written behind the row writers, the database options that
# its threads share, the multi-threaded tables export, the connection's
# reader of row blocks and a script's batches translated side by side.
# Each test program lists its filter here; a report from ThreadSanitizer
# fails the run. The programs' logs are kept in <tree>/tsan-logs.
#   scripts/tsan-tests.sh [all|build|run]   (default all: build, then run)
#   MORVANE_TSAN_TREE  the tree (default build/tsan)
#   MORVANE_TSAN_JOBS  build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${MORVANE_TSAN_TREE:-build/tsan}
mode=${1:-all}
case $mode in
  all | build | run) ;;
  *)
    echo "usage: $0 [all|build|run]" >&2
    exit 2
    ;;
esac
if [[ $mode != run ]]; then
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_TSAN=ON -DMORVANE_TESTS=ON >/dev/null
  # Only the programs run below (of the model's and the converter's tests,
  # the programs of the threaded parts' tests alone, which this tree builds).
  cmake --build "$tree" --target VQModelThreads_tests VQResultSet_tests VQDataProcessor_tests MorvaneThreads_tests MorvaneRules_tests \
    VQDBSQLConverter_tests --parallel "${MORVANE_TSAN_JOBS:-$(nproc)}"
  if [[ $mode == build ]]; then
    exit 0
  fi
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
# The programs run side by side, each a process of its own with its own
# log: each starts its own throwaway servers on free ports and works in
# temporary folders of its own, as the same tests do under ctest -j. The
# longest are run in a few shards (gtest's own sharding: every test of the
# filter runs, in one shard). Every process runs to its end; the log of
# each that failed is shown after.
logs=$tree/tsan-logs
rm -rf "$logs"
mkdir -p "$logs"
pids=()
names=()
# start NAME SHARDS PROGRAM ARGUMENTS...
start() {
  local name=$1 shards=$2 shard
  shift 2
  for ((shard = 0; shard < shards; ++shard)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "$@" >"$logs/$name.$shard.log" 2>&1 </dev/null &
    pids+=($!)
    names+=("$name.$shard")
  done
}
start VQModelThreads_tests 1 "$tree/bin/VQModelThreads_tests" --gtest_filter='SharedOptions.*:ConvertedNameRecord.*'
# The connection's reader of MariaDB row blocks, against a real server.
start VQResultSet_tests 1 "$tree/bin/VQResultSet_tests" --gtest_filter='MariaDbStamps.*'
start VQDataProcessor_tests 1 "$tree/bin/VQDataProcessor_tests" \
  --gtest_filter='MultiDataSM.*:MultiExportData.*:OutputerManager.*:WakeUp.*:DataOutputer.*:RowConversion.LobFileNumbersAreUniqueAcrossThreads'
start MorvaneThreads_tests 3 "$tree/bin/MorvaneThreads_tests" \
  --gtest_filter='MorvaneProxyHub.*:DDLController.*:TablesExporterMulti.*:PgTablesMultiRun.*'
start MorvaneRules_tests 4 "$tree/bin/MorvaneRules_tests" --gtest_filter='Dialects/SideBySide.*'
start VQDBSQLConverter_tests 5 "$tree/conversion-tests/VQDBSQLConverter_tests" \
  --gtest_filter='Failures/ConverterBatches.TheFirstFailedBatchOnThreadsDecidesAsOnOne/*'
failed=0
for i in "${!pids[@]}"; do
  rc=0
  wait "${pids[i]}" || rc=$?
  if ((rc == 0)); then
    echo "passed ${names[i]} ($(grep -E '^\[  PASSED  \]' "$logs/${names[i]}.log" || true))"
  else
    failed=1
    echo "===== FAILED($rc) ${names[i]} under ThreadSanitizer: its output"
    cat "$logs/${names[i]}.log"
  fi
done
exit "$failed"
