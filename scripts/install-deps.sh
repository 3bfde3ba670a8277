#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Packages already present are skipped; sudo is used when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang clang-format pkg-config
    libclang-rt-14-dev
    libicu-dev libproj-dev proj-data libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
    libcli11-dev libfast-float-dev
    libcairo2-dev libfontconfig-dev libxml2-dev librsvg2-bin poppler-utils
    libcgal-dev libgmp-dev libmpfr-dev
    nlohmann-json3-dev python3-scipy
    libgdal-dev
    python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib
)

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
