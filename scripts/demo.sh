#!/usr/bin/env bash
# Builds the library and runs its main job on a small generated example:
# a handful of harbour features streamed through an importer and printed.
# Installs missing Debian packages first (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTQTOOLS3D_BUILD_TESTS=OFF -DTQTOOLS3D_BUILD_BENCHMARKS=OFF
cmake --build build/demo -j "$(nproc)"
./build/demo/examples/tq_stream_features
