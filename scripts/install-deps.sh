#!/bin/sh
# Installs every Debian package the build, the tests, CI and the benchmarks
# need, and the German locale the locale-independence tests switch to.
# Safe to run again: apt-get skips what is already there.
#   install-deps.sh packaging   also the tools that make and check the Debian
#                               packages and the container image
set -eu
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
    g++ clang libclang-rt-14-dev cmake ninja-build pkg-config clang-format clang-tidy \
    libfreeimage-dev libgif-dev libjpeg62-turbo-dev \
    qt6-base-dev qt6-base-dev-tools libgl-dev \
    libcairo2-dev libpango1.0-dev libfontconfig-dev \
    libarchive-dev nlohmann-json3-dev parallel \
    qt6-svg-dev librsvg2-bin zip tango-icon-theme \
    libgtest-dev googletest \
    fonts-liberation fonts-dejavu-core \
    pandoc librsvg2-bin man-db \
    desktop-file-utils appstream \
    locales \
    xvfb xauth openbox
if [ "${1:-}" = packaging ]; then
    $SUDO apt-get install -y -q --no-install-recommends \
        dpkg-dev lintian mmdebstrap umoci skopeo
fi

# Tests check that decimal values read the same under a locale whose
# decimal point is a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen
fi
