#!/bin/sh
# Follows the README as a new user would, in a fresh minimal Debian 12 root
# (mmdebstrap from the archive this machine's apt uses, package lists
# emptied as on a freshly installed system), as root in a chroot:
#   check-readme.sh console   the "Console only (no Qt)" recipe, exactly the
#                             lines scripts/readme-recipe.sh takes from the
#                             README; then the installed program reports its
#                             version, converts the samples and has its man page
#   check-readme.sh demo      ./scripts/demo.sh; it must write a JPEG a frame
#   check-readme.sh test      ./scripts/test.sh: every test, the window's too
# Only the repository's tracked files go into the root, as in a clean clone.
# Prints the packages installed in the root before and after, and the time the
# recipe or the demo took (downloads included).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
what=${1:-console}
# One picture per frame of the samples: two static GIFs, 4 and 15 frames.
expected_jpegs=21

case $what in
console) ./scripts/readme-recipe.sh >/dev/null ;;
demo | test) ;;
*) echo "usage: check-readme.sh console|demo|test" >&2; exit 2 ;;
esac
if ! command -v mmdebstrap >/dev/null; then
    apt-get update -q
    apt-get install -y -q --no-install-recommends mmdebstrap
fi
mkdir -p build-pkg
work=$(mktemp -d "$root/build-pkg/readme.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/src"
git ls-files -z | tar --create --null --files-from=- | tar --extract --directory "$work/in/src"
./scripts/readme-recipe.sh >"$work/in/recipe.sh" 2>/dev/null || true

# What runs inside the root: the README's commands, timed, then the checks.
cat >"$work/in/inside.sh" <<INSIDE
set -eu
count_packages() { dpkg-query -W -f '\${db:Status-Abbrev}\n' | grep -c '^ii'; }
count_jpegs() { find "\$1" -name '*.jpg' | wc -l; }
cd /tmp/check/src
before=\$(count_packages)
size_before=\$(du -sxm / | cut -f1)
started=\$(date +%s)
if [ $what = console ]; then
    echo "== in the root: the README's console-only recipe"
    sh -eux ../recipe.sh
elif [ $what = demo ]; then
    echo "== in the root: ./scripts/demo.sh"
    ./scripts/demo.sh
else
    echo "== in the root: ./scripts/test.sh"
    ./scripts/test.sh
fi
took=\$((\$(date +%s) - started))
after=\$(count_packages)
size_after=\$(du -sxm / | cut -f1)
if [ $what = console ]; then
    ziridudadu -v
    mkdir /tmp/out
    ziridudadu -q -i samples -o /tmp/out
    test "\$(count_jpegs /tmp/out)" -eq $expected_jpegs
    test -s /usr/local/share/man/man1/ziridudadu.1.gz
    test -s /usr/local/share/bash-completion/completions/ziridudadu
    if dpkg-query -W -f '\${Package}\n' | grep -E '^(libqt6|qt6)'; then
        echo "the console-only recipe installed Qt" >&2
        exit 1
    fi
elif [ $what = demo ]; then
    test "\$(count_jpegs out/samples)" -eq $expected_jpegs
fi
echo "== $what: \$before packages before, \$after after (\$((after - before)) added)," \
    "\$((size_after - size_before)) MB added, \$took s on \$(nproc) cores"
INSIDE

./scripts/debian-sources.sh >"$work/sources.list"
echo "== clean Debian 12 root from $(awk 'NR == 1 { print $2 }' "$work/sources.list")"
mmdebstrap --quiet --variant=apt \
    --customize-hook="copy-in $work/in /tmp" \
    --customize-hook='mv "$1/tmp/in" "$1/tmp/check"' \
    --customize-hook='rm -rf "$1"/var/lib/apt/lists/*' \
    --customize-hook='chroot "$1" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive sh /tmp/check/inside.sh' \
    bookworm "$work/root" "$work/sources.list"
echo "== the README's $what passed in a clean root"
