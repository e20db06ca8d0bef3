#!/bin/sh
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -eu
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
    g++ cmake ninja-build pkg-config clang-format \
    libfreeimage-dev \
    qt6-base-dev qt6-base-dev-tools libgl-dev \
    libcairo2-dev libpango1.0-dev libfontconfig-dev \
    libarchive-dev \
    qt6-svg-dev librsvg2-bin zip tango-icon-theme \
    libgtest-dev googletest \
    fonts-liberation fonts-dejavu-core \
    xvfb xauth
