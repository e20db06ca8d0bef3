#!/bin/sh
# Installs, builds and runs every test; a build without tests fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
cd build
ctest --output-on-failure --no-tests=error -j"$(nproc)"
