#!/usr/bin/env bash
# Builds the ThreadSanitizer tree and runs the tests of the threaded parts
# in it: the state machines and pipelines of the parallel export, the
# database options that its threads share, the multi-threaded tables
# export, the connection's reader of row blocks and a script's batches
# translated side by side. Each test program lists its filter here; a
# report from ThreadSanitizer fails the run.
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
  # Only the programs run below.
  cmake --build "$tree" --target VQModel_tests VQResultSet_tests VQDataProcessor_tests Morvane_tests MorvaneRules_tests \
    VQDBSQLConverter_tests --parallel "${MORVANE_TSAN_JOBS:-$(nproc)}"
  if [[ $mode == build ]]; then
    exit 0
  fi
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
"$tree/bin/VQModel_tests" --gtest_filter='SharedOptions.*:ConvertedNameRecord.*'
# The connection's reader of MariaDB row blocks, against a real server.
"$tree/bin/VQResultSet_tests" --gtest_filter='MariaDbStamps.*'
"$tree/bin/VQDataProcessor_tests" \
  --gtest_filter='MultiDataSM.*:MultiExportData.*:OutputerManager.*:RowConversion.LobFileNumbersAreUniqueAcrossThreads'
"$tree/bin/Morvane_tests" \
  --gtest_filter='MorvaneProxyHub.*:DDLController.*:TablesExporterMulti.*:PgTablesMultiRun.*'
"$tree/bin/MorvaneRules_tests" --gtest_filter='SideBySide.*'
"$tree/conversion-tests/VQDBSQLConverter_tests" --gtest_filter='ConverterAnswers.TheFirstFailedBatchOnThreadsDecidesAsOnOne'
