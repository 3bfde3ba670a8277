#!/usr/bin/env bash
# Builds the library and runs its main job on generated data: a small survey
# of soundings is written out, then the soundings to show
# on a 1 : 10 000 chart with `tqtools3d select`. The feature-stream example
# host runs last.
# Installs missing Debian packages first (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTQTOOLS3D_BUILD_TESTS=OFF -DTQTOOLS3D_BUILD_BENCHMARKS=OFF
cmake --build build/demo -j "$(nproc)"

work=build/demo/data
mkdir -p "$work"
# 40 000 soundings on a 200 x 200 grid, 5 m apart, over a seabed that shoals
# towards a bank in the middle: "x y z id" in metres, depths positive down.
awk 'BEGIN {
    srand(7); id = 1
    for (i = 0; i < 200; i++)
        for (j = 0; j < 200; j++) {
            x = i * 5.0; y = j * 5.0
            d = 30.0 - 22.0 * exp(-((x - 500) ^ 2 + (y - 500) ^ 2) / 60000.0) + (rand() - 0.5)
            printf "%.2f %.2f %.2f %d\n", x, y, d, id++
        }
}' > "$work/survey.txt"

echo "Selecting soundings for a 1 : 10 000 chart (radius 3 mm; 5 mm deeper than 20 m):"
./build/demo/bin/tqtools3d select "$work/survey.txt" -o "$work/kept.txt" \
    --scale 10000 --radius=-inf:20:3 --radius=20:inf:5
echo "$(wc -l < "$work/survey.txt") soundings read, $(wc -l < "$work/kept.txt") kept; the shoalest kept:"
# Sorted into a file first: under pipefail a pipe into head could end sort with SIGPIPE.
sort -k3,3n "$work/kept.txt" > "$work/kept-by-depth.txt"
head -n 5 "$work/kept-by-depth.txt"

echo
./build/demo/examples/tq_stream_features
