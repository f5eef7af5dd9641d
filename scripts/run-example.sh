#!/usr/bin/env bash
# Installs what is needed, builds the deliverables and runs the converter on
# the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF
cmake --build build/release --parallel "$(nproc)"
echo "Deliverables in build/release/bin:"
ls build/release/bin
# The converter's run sequence does not reach a migration yet: without
# arguments it prints its banner and usage text and ends with 255.
# It runs in a folder of its own, where it writes its log.
mkdir -p build/release/example
(cd build/release/example && ../bin/Morvane </dev/null) || echo "(the converter does not migrate a database yet; see README)"
