#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each for FUZZ_SECONDS (default 60; five targets,
# so a CI step stays under six minutes). A crash, leak, sanitizer report or
# timeout ends the script with a non-zero status and leaves the input as
# build-fuzz/findings/<target>/crash-* (or leak-*, timeout-*).
#
#   scripts/fuzz.sh                      # every target, 60 s each
#   FUZZ_SECONDS=3600 scripts/fuzz.sh gif   # one target for an hour
#   FUZZ_JOBS=2 scripts/fuzz.sh          # two targets at a time
#   FUZZ_TIMEOUT=120                     # seconds one input may take (default
#                                        # 20; raise it on a loaded machine)
#   FUZZ_BUILD=build-x                   # the targets of another build folder
#
# The working corpora grow in build-fuzz/corpus/<target>/ from run to run.
# A finding, once understood, is kept in fuzz/regressions/<target>/, which
# the normal test suite replays (fuzz/README.md).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
targets=${*:-gif lzw list_file settings options}

if ! command -v clang++ >/dev/null 2>&1 ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZD_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

# Seeds: the fixtures of the repository, the hand-made ones in fuzz/seeds
# and the kept findings of fuzz/regressions.
seed() {
    corpus="$build/corpus/$1"
    mkdir -p "$corpus"
    shift
    for file in "$@"; do
        [ -f "$file" ] && cp -n "$file" "$corpus/" 2>/dev/null || true
    done
}
seed gif samples/*.gif samples/*/*.gif tests/data/gif/*.gif fuzz/regressions/gif/*
seed lzw fuzz/seeds/lzw/* fuzz/regressions/lzw/*
seed list_file fuzz/seeds/list_file/* fuzz/regressions/list_file/*
seed settings tests/data/settings/*.ini fuzz/seeds/settings/* fuzz/regressions/settings/*
seed options fuzz/seeds/options/* fuzz/regressions/options/*

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
# One target: its output goes to $build/fuzz_<target>.log; a finding leaves a
# marker beside it.
fuzz_one() {
    target=$1
    findings="$build/findings/$target"
    mkdir -p "$findings"
    rm -f "$build/fuzz_$target.failed"
    # The options target reads profiles named on its command line: it runs in
    # an empty folder of its own, so relative names find nothing.
    scratch=$(mktemp -d)
    if ! (cd "$scratch" && "$root/$build/fuzz/fuzz_$target" -max_total_time="$seconds" \
            -timeout="$timeout" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
            -artifact_prefix="$root/$findings/" "$root/$build/corpus/$target"); then
        touch "$build/fuzz_$target.failed"
    fi >"$build/fuzz_$target.log" 2>&1
    rm -rf "$scratch"
}

# FUZZ_JOBS targets run at once (default 1): each libFuzzer process keeps one
# core busy, so CI runs one a core. Logs are shown in the targets' order.
jobs=${FUZZ_JOBS:-1}
timeout=${FUZZ_TIMEOUT:-20}
running=0
for target in $targets; do
    echo "== fuzz_$target: $seconds s"
    fuzz_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait
status=0
for target in $targets; do
    cat "$build/fuzz_$target.log"
    if [ -e "$build/fuzz_$target.failed" ]; then
        echo "fuzz_$target: finding in $build/findings/$target" >&2
        status=1
    fi
done
exit $status
