#!/bin/sh
# Makes the packages and the image and proves them reproducible: runs
# scripts/package.sh into dist/, then a second time into
# build-pkg/dist-again/, and compares every file byte for byte. The second
# run reuses the Release build of build-pkg/, so it repeats CPack, lintian and
# the image (mmdebstrap, umoci), where the times of a run could get in; the
# compiler's output is held by -Wdate-time (an error with ZD_WERROR) and the
# file-prefix map of Debian's build flags, so that a clean build of the same
# commit in another folder gives the same bytes too.
set -eu
cd "$(dirname "$0")/.."
again=build-pkg/dist-again
./scripts/package.sh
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
