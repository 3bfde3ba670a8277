#!/usr/bin/env bash
# Builds the library and its program, then runs `tqtools3d demo`: a made-up
# survey of a harbour approach selected for a 1 : 25 000 chart in both modes,
# a profile across its dredged channel and the partitions of a small memory
# budget, then the radius selection's chart-safety tests and its repair (the
# pictures doc/images/ shows), every result and picture written into
# build/demo/output.
# Installs missing Debian packages first (with sudo when not root).
# Nothing here depends on timing: no pipelines, every step's exit code checked.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTQTOOLS3D_BUILD_TESTS=OFF -DTQTOOLS3D_BUILD_BENCHMARKS=OFF -DTQTOOLS3D_BUILD_EXAMPLES=OFF
cmake --build build/demo -j "${TQ_JOBS:-$(nproc)}" --target tqtools3d_cli

./build/demo/bin/tqtools3d demo --folder build/demo/output
echo
echo "Open the pictures: $(pwd)/build/demo/output/*.svg (or the .png and .pdf files beside them)."
