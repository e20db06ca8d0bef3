#!/bin/sh
# Proves the Debian packages and the image that scripts/package.sh wrote into
# dist/ (or the folder given) on a clean system:
#  - makes a fresh minimal Debian 12 root with mmdebstrap from the archive
#    this machine's apt uses, and inside it (chroot) installs the console
#    package alone with apt, without recommended packages: it must pull no
#    Qt, report its version, convert the bundled samples, convert them again
#    with a text watermark once the recommended font is there (the drawing
#    libraries are loaded only then) and, once man-db is there, render its
#    man page; then installs the desktop package and takes
#    the window's screenshots on the offscreen platform. Only the packages
#    and the samples are copied in, so a dependency missing from a package
#    fails here as it would on a user's machine;
#  - reads the OCI archive back with skopeo, unpacks it, checks that it holds
#    no Qt and no compiler, and runs its entry point in a chroot of its root
#    file system as the image's user: with the default arguments (the usage
#    text), and converting the samples, plain and with a text watermark;
#    then as another user (docker run
#    --user) into a folder of that user's, with no runtime folder, leaving
#    no lock file behind.
# Usage: scripts/check-packages.sh [DIST_FOLDER]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
dist=$(cd "${1:-dist}" && pwd)
console_deb=$(cd "$dist" && ls ziridudadu_*.deb)
desktop_deb=$(cd "$dist" && ls ziridudadu-desktop_*.deb)
archive=$(ls "$dist"/ziridudadu-*-oci.tar)
version=$(dpkg-deb --field "$dist/$console_deb" Version)
# One picture per frame of the samples: two static GIFs, 4 and 15 frames.
expected_jpegs=21

if ! command -v mmdebstrap >/dev/null || ! command -v skopeo >/dev/null ||
    ! command -v umoci >/dev/null; then
    apt-get update -q
    apt-get install -y -q --no-install-recommends mmdebstrap skopeo umoci
fi
mkdir -p build-pkg
work=$(mktemp -d "$root/build-pkg/check.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
cp "$dist/$console_deb" "$dist/$desktop_deb" "$work/in/"
cp -r samples "$work/in/samples"

# What runs inside the root, as root, with a clean environment.
cat >"$work/in/inside.sh" <<INSIDE
set -eu
cd /tmp/check
export DEBIAN_FRONTEND=noninteractive
step() { echo "== in the root: \$*"; }
count_jpegs() { find "\$1" -name '*.jpg' | wc -l; }

step "apt installs the console package alone"
apt-get install -y -q --no-install-recommends ./$console_deb
if dpkg-query -W -f '\${Package}\n' | grep -E '^(libqt6|qt6)'; then
    echo "the console package pulled Qt" >&2
    exit 1
fi
test "\$(ziridudadu -v)" = "$version"
mkdir out
ziridudadu -q -i samples -o out
test "\$(count_jpegs out)" -eq $expected_jpegs
# A text watermark loads the drawing libraries, which the package must bring;
# its default font (Arial) needs the face the package recommends.
apt-get install -y -q --no-install-recommends fonts-liberation
mkdir marked
ziridudadu -q -i samples -o marked --wm-text=Marked
test "\$(count_jpegs marked)" -eq $expected_jpegs
test -s /usr/share/bash-completion/completions/ziridudadu

step "the man page renders"
apt-get install -y -q --no-install-recommends man-db
warnings=\$(MANWIDTH=80 man --warnings ziridudadu 2>&1 >/dev/null)
test -z "\$warnings" || { echo "\$warnings" >&2; exit 1; }
MANWIDTH=80 MANPAGER=cat man ziridudadu | grep -q 'EXIT STATUS'

step "apt installs the desktop package; the window takes its screenshots"
apt-get install -y -q --no-install-recommends ./$desktop_deb
mkdir shots
QT_QPA_PLATFORM=offscreen ziridudadu -t shots
test -s shots/ziridudadu1.jpg
test -s /usr/share/ziridudadu/manual.html
echo "packages installed and ran in a clean root"
INSIDE

started=$(date +%s)
./scripts/debian-sources.sh >"$work/sources.list"
echo "== clean Debian 12 root from $(awk 'NR == 1 { print $2 }' "$work/sources.list")"
mmdebstrap --quiet --variant=apt \
    --customize-hook="copy-in $work/in /tmp" \
    --customize-hook='mv "$1/tmp/in" "$1/tmp/check"' \
    --customize-hook='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 sh /tmp/check/inside.sh' \
    bookworm "$work/root" "$work/sources.list"
rm -rf "$work/root"
echo "== the packages took $(($(date +%s) - started)) s"

echo "== the image: $(basename "$archive")"
# skopeo reads the archive, as a registry push would.
skopeo inspect --config "oci-archive:$archive" | tr -d ' \n' >"$work/config.json"
grep -q "\"org.opencontainers.image.version\":\"$version\"" "$work/config.json"
grep -q '"User":"1000:1000"' "$work/config.json"
entrypoint=$(grep -o '"Entrypoint":\["[^"]*"\]' "$work/config.json" | sed 's/.*\["\(.*\)"\]/\1/')
test "$entrypoint" = /usr/bin/ziridudadu
grep -q '"Cmd":\["-h"\]' "$work/config.json"
skopeo copy --quiet "oci-archive:$archive" "oci:$work/layout:$version"
umoci unpack --image "$work/layout:$version" "$work/bundle" >/dev/null
rootfs=$work/bundle/rootfs
found=$(dpkg-query --admindir="$rootfs/var/lib/dpkg" -W -f '${Package}\n' |
    grep -E '^(libqt6.*|qt6.*|gcc(-[0-9]+)?|g\+\+(-[0-9]+)?|cpp(-[0-9]+)?|clang.*|apt)$' || true)
test -z "$found" || { echo "the image holds $found" >&2; exit 1; }
found=$(find "$rootfs/usr" ! -type d \( -name 'libQt6*' -o -name 'cc1*' -o -name 'cc' \
    -o -name 'c++' -o -name 'gcc*' -o -name 'g++*' -o -name 'clang*' \))
test -z "$found" || { echo "the image holds $found" >&2; exit 1; }
cp -r samples "$rootfs/tmp/samples"
# The entry point, as the image's user, in a mount namespace of its own so
# that /proc goes away with it.
unshare --mount --fork sh -eu -c '
    mount -t proc proc "$1/proc"
    rootfs=$1; shift
    test "$(chroot --userspec=1000:1000 "$rootfs" env -i PATH=/usr/bin:/bin "$1" -v)" = "$2"
    chroot --userspec=1000:1000 "$rootfs" env -i PATH=/usr/bin:/bin "$1" -h | grep -q "^Usage"
    chroot --userspec=1000:1000 "$rootfs" mkdir /home/ziridudadu/out
    chroot --userspec=1000:1000 "$rootfs" env -i PATH=/usr/bin:/bin HOME=/home/ziridudadu \
        "$1" -q -i /tmp/samples -o /home/ziridudadu/out
    chroot --userspec=4242:4242 "$rootfs" mkdir /tmp/out
    chroot --userspec=4242:4242 "$rootfs" env -i PATH=/usr/bin:/bin HOME=/ \
        "$1" -q -i /tmp/samples -o /tmp/out
    chroot --userspec=1000:1000 "$rootfs" mkdir /home/ziridudadu/marked
    chroot --userspec=1000:1000 "$rootfs" env -i PATH=/usr/bin:/bin HOME=/home/ziridudadu \
        "$1" -q -i /tmp/samples -o /home/ziridudadu/marked --wm-text=Marked
' sh "$rootfs" "$entrypoint" "$version"
test "$(find "$rootfs/home/ziridudadu/out" -name '*.jpg' | wc -l)" -eq $expected_jpegs
test "$(find "$rootfs/tmp/out" -name '*.jpg' | wc -l)" -eq $expected_jpegs
test "$(find "$rootfs/home/ziridudadu/marked" -name '*.jpg' | wc -l)" -eq $expected_jpegs
# The lock files of both runs are gone; only their users' empty folders stay.
test -z "$(find "$rootfs/tmp" -name '*.lock')"
echo "== packages and image passed"
