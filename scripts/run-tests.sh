#!/usr/bin/env bash
# Installs what is needed, builds the test tree (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON
cmake --build build/test --parallel "$(nproc)"
cd build/test
ctest --output-on-failure -j"$(nproc)"
# Every test program once more, each as one process: a test that leans on
# what another of its program left behind fails here.
bash ../../scripts/whole-programs.sh "$PWD"
# The threaded parts once more, under ThreadSanitizer in a tree of their own.
bash ../../scripts/tsan-tests.sh
