#!/bin/sh
# Installs the Debian packages of one or more sets, each including the sets
# above it, with apt-get (after apt-get update; without recommended
# packages). Safe to run again: apt-get skips what is already there.
#
#   build      compile and run the console program (scripts/demo.sh)
#   console    build, and pandoc for its man page: the README's console-only
#              recipe
#   desktop    console, and what the window program needs (Qt 6, libarchive,
#              rsvg-convert, zip, the Tango icons of its theme)
#   test       desktop, and what the whole test suite needs: GoogleTest, GNU
#              parallel, DejaVu fonts and the de_DE.UTF-8 locale the
#              locale-independence tests switch to (scripts/test.sh)
#   packaging  desktop, and the tools that make and check the Debian
#              packages and the image (scripts/package.sh)
#   ci         test and packaging, and what .ci/run adds: clang and its
#              sanitizer runtimes, clang-format, clang-tidy, man-db, the
#              desktop-entry and AppStream validators, and Xvfb with a
#              window manager for the screenshots a person looks at
#
#   install-deps.sh [SET...]        install (no set: test)
#   install-deps.sh --list SET...   print the packages, one a line
#   install-deps.sh --recipe SET    print the two apt-get lines that install
#                                   the set, as the README gives them
set -eu

packages() {
    case $1 in
    build)
        echo g++ cmake ninja-build pkg-config libfreeimage-dev libgif-dev \
            libjpeg62-turbo-dev libcairo2-dev libpango1.0-dev libfontconfig-dev \
            nlohmann-json3-dev fonts-liberation ;;
    console)
        packages build
        echo pandoc ;;
    desktop)
        packages console
        echo qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev libarchive-dev \
            librsvg2-bin zip tango-icon-theme ;;
    test)
        packages desktop
        echo libgtest-dev googletest parallel fonts-dejavu-core locales ;;
    packaging)
        packages desktop
        echo dpkg-dev lintian mmdebstrap umoci skopeo ;;
    ci)
        packages test
        packages packaging
        echo clang libclang-rt-14-dev clang-format clang-tidy ccache man-db \
            desktop-file-utils appstream xvfb xauth openbox ;;
    *)
        echo "install-deps.sh: no set named '$1' (build, console, desktop, test," \
            "packaging, ci)" >&2
        exit 2 ;;
    esac
}

# The packages of the sets named, each once, in the order first named.
list() {
    for set in "$@"; do
        packages "$set" >/dev/null
    done
    for set in "$@"; do
        packages "$set"
    done | tr -s ' \n' '\n\n' | awk 'NF && !seen[$0]++'
}

case ${1:-} in
--list)
    shift
    list "$@"
    exit 0 ;;
--recipe)
    # Lines of at most 76 characters, continued with a backslash.
    echo "apt-get update"
    list "${2:?usage: install-deps.sh --recipe SET}" | awk '
        BEGIN { line = "apt-get install -y --no-install-recommends" }
        { if (length(line) + 1 + length($0) > 72) { print line " \\"; line = "   " }
          line = line " " $0 }
        END { print line }'
    exit 0 ;;
esac

[ $# -gt 0 ] || set -- test
wanted=$(list "$@")
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $wanted

# Tests check that decimal values read the same under a locale whose
# decimal point is a comma.
if printf '%s\n' "$wanted" | grep -qx locales &&
    ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen
fi
