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
# The converter is still a stub: it says so and exits non-zero.
build/release/bin/Morvane || echo "(the converter is not built yet; see README)"
