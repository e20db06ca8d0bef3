#!/bin/sh
# Installs, builds and converts the bundled sample GIFs into out/samples/,
# one JPEG per frame, subfolders kept.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
mkdir -p out/samples
./build/ziridudadu -i samples -o out/samples
find out/samples -name '*.jpg' | sort -V
