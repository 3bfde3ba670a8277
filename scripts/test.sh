#!/usr/bin/env bash
# Builds and runs the whole test suite:
#   1. g++ with -Werror: unit tests, header checks, packaging, benchmark smoke runs;
#   2. the Python module's pytest suite and benchmark smoke run, against the g++ build
#      installed into a scratch prefix;
#   3. clang with AddressSanitizer + UndefinedBehaviorSanitizer: unit tests, and the
#      libFuzzer targets over libraries that carry the coverage counters;
#   4. the formatting check.
# Installs missing Debian packages first (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# TQ_JOBS limits the parallel jobs (several builds sharing one machine).
jobs=${TQ_JOBS:-$(nproc)}

cmake -S . -B build/ci-gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=g++ -DTQTOOLS3D_WERROR=ON -DTQTOOLS3D_BUILD_FUZZERS=ON
cmake --build build/ci-gcc -j "$jobs"
ctest --test-dir build/ci-gcc --output-on-failure -j "$jobs"

# The Python module as users import it: from the installed tree, with
# Debian's interpreter (another python3 may come first on PATH).
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/ci-gcc --prefix "$prefix" >/dev/null
python_dir=$(sed -n 's/^TQTOOLS3D_PYTHON_INSTALL_DIR:[A-Z]*=//p' build/ci-gcc/CMakeCache.txt)
PYTHONPATH="$prefix/$python_dir" PYTHONDONTWRITEBYTECODE=1 TQTOOLS3D_TOOL="$prefix/bin/tqtools3d" \
    /usr/bin/python3 -m pytest -p no:cacheprovider -q tests/python
# Smoke pass of its benchmark against the C++ library (tiny size, no threshold).
PYTHONPATH="$prefix/$python_dir" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/python/select_from_numpy.py \
    --soundings 20000 --repeats 1 --program build/ci-gcc/bench/python/bench_select_memory

cmake -S . -B build/ci-clang-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DTQTOOLS3D_WERROR=ON -DTQTOOLS3D_SANITIZE=ON \
    -DTQTOOLS3D_BUILD_BENCHMARKS=OFF -DTQTOOLS3D_BUILD_PYTHON=OFF -DTQTOOLS3D_BUILD_FUZZERS=ON
cmake --build build/ci-clang-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/ci-clang-asan --output-on-failure -j "$jobs" -LE packaging

./scripts/check-format.sh
echo "All tests passed."
