#!/bin/sh
# Prints apt sources (one-line format) for Debian 12 from the archive this
# machine's apt already uses: the first .../debian and .../debian-security
# addresses in /etc/apt/sources.list and sources.list.d/. The roots that
# scripts/package.sh and scripts/check-packages.sh make come from there, so
# they reach whatever mirror or proxy the machine is set up for.
# APT_ETC names another folder to read instead of /etc/apt (for the tests).
set -eu
suite=bookworm
etc=${APT_ETC:-/etc/apt}
uris=$(
    for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # deb [options] URI suite components
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]*\)\?\([^[:space:]]\+\).*/\2/p' "$file"
    done
    for file in "$etc"/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -n 's/^URIs:[[:space:]]*//p' "$file" | tr -s ' \t' '\n\n'
    done
)
main=$(printf '%s\n' "$uris" | grep -m1 '/debian/\?$' || true)
security=$(printf '%s\n' "$uris" | grep -m1 '/debian-security/\?$' || true)
if [ -z "$main" ]; then
    echo "debian-sources.sh: no Debian archive in this machine's apt sources" >&2
    exit 1
fi
echo "deb $main $suite main"
echo "deb $main $suite-updates main"
if [ -n "$security" ]; then
    echo "deb $security $suite-security main"
fi
