#!/bin/sh
# Installs what the whole test suite needs (scripts/install-deps.sh test) and
# builds everything into build/, warnings as errors.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_WERROR=ON
cmake --build build -j"$(nproc)"
