#!/bin/sh
# Installs what the console program needs (scripts/install-deps.sh build),
# builds the console program alone into build-demo/ (no window, no tests, no
# manual) and converts the bundled sample GIFs into out/samples/, one JPEG
# per frame, subfolders kept.
set -eu
cd "$(dirname "$0")/.."
# Measured on a fresh minimal Debian 12 root on 2 cores (scripts/check-readme.sh demo).
echo "demo.sh: installs up to 195 Debian packages (740 MB) and builds the console" \
    "program: 1 to 5 minutes on 2 cores, downloads included" >&2
./scripts/install-deps.sh build
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DZD_BUILD_DESKTOP=OFF \
    -DZD_BUILD_DOCS=OFF -DBUILD_TESTING=OFF
cmake --build build-demo --target ziridudadu
mkdir -p out/samples
./build-demo/ziridudadu -i samples -o out/samples
find out/samples -name '*.jpg' | sort -V
