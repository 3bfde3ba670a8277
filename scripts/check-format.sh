#!/usr/bin/env bash
# Fails when a C++ file of the project differs from the clang-format style.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.h' '*.hpp' '*.cpp' '*.h.in' | grep -v '\.in$' | xargs -r clang-format --dry-run --Werror
