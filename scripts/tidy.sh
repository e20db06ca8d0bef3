#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy on every source file of src/,
# reading the compile commands of a build folder (build/ unless named), and
# fails on any finding. Two files per clang-tidy process, one process a core.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
test -f "$build/compile_commands.json" || {
    echo "no $build/compile_commands.json: configure the build first" >&2
    exit 1
}
find src -name '*.cpp' | sort |
    xargs -P"$(nproc)" -n2 clang-tidy -p "$build" --quiet 2>&1 |
    grep -v -e 'warnings generated\.$' -e '^Suppressed [0-9]* warnings' \
        -e '^Use -header-filter=' -e '^$' > "$build/tidy.log" || true
if [ -s "$build/tidy.log" ]; then
    cat "$build/tidy.log"
    echo "clang-tidy found the above" >&2
    exit 1
fi
echo "clang-tidy: no findings in src/"
