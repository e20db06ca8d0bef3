#!/bin/sh
# Proves that the packages and the image are reproducible: runs
# scripts/package.sh a second time on the same commit into
# build-pkg/dist-again/ and compares every file byte for byte with dist/
# (made by scripts/package.sh first if missing). The second run reuses the
# Release build of build-pkg/, so it repeats CPack, lintian and the image
# (mmdebstrap, umoci), where the times of a run could get in; the compiler's
# output is held by -Wdate-time (an error with ZD_WERROR) and the fixed
# file paths of Debian's build flags.
set -eu
cd "$(dirname "$0")/.."
again=build-pkg/dist-again
[ -d dist ] || ./scripts/package.sh
mkdir -p build-pkg
if ! DIST=$again ./scripts/package.sh >build-pkg/again.log 2>&1; then
    cat build-pkg/again.log
    exit 1
fi
first=$(cd dist && sha256sum -- *)
second=$(cd "$again" && sha256sum -- *)
echo "$first"
if [ "$first" != "$second" ]; then
    printf 'a second run wrote other bytes:\n%s\n' "$second" >&2
    exit 1
fi
rm -rf "$again"
echo "== two runs of scripts/package.sh wrote the same bytes"
