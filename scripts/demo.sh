#!/bin/sh
# Installs, builds and runs the program the way a user would.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
./build/ziridudadu --version
./build/ziridudadu --help
