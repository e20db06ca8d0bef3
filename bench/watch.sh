#!/bin/sh
# Benchmark of a watching run (bench/watch.py): latency, throughput against
# a batch, idle CPU. Uses the corpus of run.sh (generated first when
# missing). Not a test: CI does not run it. BUILD=dir sets the build folder
# (build by default), IDLE=seconds the idle measurement (300).
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake --build "$build" --target ziridudadu
corpus=$build/bench/corpus
if [ ! -d "$corpus/static" ]; then
    echo "No corpus in $corpus: bench/run.sh generates it." >&2
    exit 1
fi
/usr/bin/python3 bench/watch.py "$build/ziridudadu" "$corpus" "$build/bench/watch-work" "${IDLE:-300}"
