#!/bin/sh
# Benchmark against the peers a user would pick instead (ImageMagick, Pillow,
# libvips) and the floor (libjpeg-turbo alone encoding the decoded frames):
# builds the program, generates the corpus (once; kept in build/bench/corpus
# until make_corpus.py changes), converts it with each tool and prints the
# figures, then times the preview on a long animation. Not a test: CI does not run it. REPEAT=n sets the runs per figure,
# BUILD=dir the build folder (build by default).
set -eu
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
if ! command -v cmake >/dev/null || ! command -v ninja >/dev/null || [ ! -e /usr/include/FreeImage.h ]; then
    ./scripts/install-deps.sh
fi
if [ ! -x /usr/bin/mogrify ] || [ ! -x /usr/bin/time ] || ! /usr/bin/python3 -c 'import PIL' 2>/dev/null ||
    ! pkg-config --exists vips; then
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
        imagemagick python3-pil time libvips-dev
fi
build=${BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target ziridudadu bench_count_lines bench_encode_floor bench_vips_convert \
    bench_preview_seek

corpus=$build/bench/corpus
stamp=$(sha256sum bench/make_corpus.py | cut -c1-64)
if [ "$(cat "$corpus/stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "Generating the corpus into $corpus ..." >&2
    rm -rf "$corpus" "$corpus.new"
    MAGICK_THREAD_LIMIT=1 /usr/bin/python3 bench/make_corpus.py "$corpus.new"
    echo "$stamp" >"$corpus.new/stamp"
    mv "$corpus.new" "$corpus"
fi
/usr/bin/python3 bench/measure.py "$build/ziridudadu" "$corpus" "$build/bench/work" "${REPEAT:-5}"
echo
echo "The preview, a frame of a 2,000-frame animation (engine side: the job, the frame, its JPEG):"
"$build/bench_preview_seek" "$corpus/preview/anim-2000.gif"
