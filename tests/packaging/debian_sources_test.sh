#!/bin/sh
# scripts/debian-sources.sh finds the Debian archive in apt sources of either
# format, skips other repositories and disabled files, and refuses when
# there is no Debian archive at all.
# Usage: debian_sources_test.sh SCRIPT
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED: runs the script on $work/NAME as /etc/apt.
check() {
    actual=$(APT_ETC="$work/$1" sh "$script" 2>/dev/null) || actual="refused"
    if [ "$actual" != "$2" ]; then
        printf '%s: expected\n%s\ngot\n%s\n' "$1" "$2" "$actual" >&2
        failures=$((failures + 1))
    fi
}
expected_lines() { # MAIN [SECURITY]
    echo "deb $1 bookworm main"
    echo "deb $1 bookworm-updates main"
    if [ -n "${2:-}" ]; then echo "deb $2 bookworm-security main"; fi
}

# deb822 with a third-party repository first and a disabled file.
mkdir -p "$work/deb822/sources.list.d"
cat >"$work/deb822/sources.list.d/aaa-vendor.sources" <<'SOURCES'
Types: deb
URIs: https://packages.vendor.example/apt
Suites: stable
Components: main
SOURCES
cat >"$work/deb822/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://mirror.example/debian-security/
Suites: bookworm-security
Components: main
SOURCES
echo 'deb http://other.example/debian bookworm main' \
    >"$work/deb822/sources.list.d/old.list.disabled"
check deb822 "$(expected_lines http://mirror.example/debian http://mirror.example/debian-security/)"

# One-line format with options, a comment and no security archive.
mkdir -p "$work/one-line/sources.list.d"
cat >"$work/one-line/sources.list" <<'SOURCES'
# deb http://commented.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://proxy.example:3142/debian bookworm main
deb-src http://proxy.example:3142/debian bookworm main
SOURCES
check one-line "$(expected_lines http://proxy.example:3142/debian)"

# Nothing but a vendor repository.
mkdir -p "$work/none/sources.list.d"
echo 'deb https://packages.vendor.example/apt stable main' >"$work/none/sources.list.d/vendor.list"
check none refused

[ "$failures" -eq 0 ] || exit 1
echo "debian-sources.sh: every case passed"
