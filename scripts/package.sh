#!/bin/sh
# Builds Release into build-pkg/ and writes into dist/:
#   ziridudadu_2.8_amd64.deb          the console program (CPack, DEB)
#   ziridudadu-desktop_2.8_amd64.deb  the window program
#   ziridudadu-2.8-oci.tar            an OCI image for clusters: a minimal
#                                     Debian 12 root with the console package
# and runs lintian on both packages; an error from lintian fails the script.
# scripts/check-packages.sh then proves them on a clean Debian 12 root.
# Reproducible: every time in the packages and the image is the last commit's
# (SOURCE_DATE_EPOCH), so two runs on the same commit write the same bytes
# (scripts/check-reproducible.sh). DIST names another output folder.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-pkg
dist=$root/${DIST:-dist}
./scripts/install-deps.sh packaging
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
created=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%dT%H:%M:%SZ)

# Debian's own build flags (hardening, reproducible paths), as a Debian
# build of the package would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# ccache with a base folder compiles with relative paths, which end up in the
# debug information and so change the programs' build IDs: the packages would
# differ from those of a build without it.
unset CCACHE_BASEDIR
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Stripped as Debian's dh_strip does it, with the .comment and .note sections.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZD_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_STRIP="$root/packaging/strip.sh" >/dev/null
cmake --build "$build" -j"$(nproc)"

rm -rf "$dist" "$build/cpack"
mkdir -p "$dist"
(cd "$build" && cpack -G DEB -B "$build/cpack" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
console_deb=ziridudadu_${version}_$arch.deb
desktop_deb=ziridudadu-desktop_${version}_$arch.deb
mv "$build/cpack/$console_deb" "$build/cpack/$desktop_deb" "$dist/"

for deb in "$console_deb" "$desktop_deb"; do
    echo "== lintian $deb"
    # Any tag, informational ones included, fails: each is mended or, where
    # the package is right, overridden with its reason (packaging/*.lintian-overrides).
    lintian --fail-on error,warning,info --display-info --tag-display-limit 0 "$dist/$deb"
done

# The image: a Debian 12 root of the essential packages (no apt, no
# compilers) with the console package and what it depends on installed by
# apt from the archive, the fonts that stand in for the default watermark
# font, and a user to run as. The merged-usr hooks lay out a merged /usr
# from the start, as debootstrap does, so that init-system-helpers'
# "usrmerge | usr-is-merged" needs no usrmerge and with it the whole of perl. Documentation and translations are left out;
# the copyright files stay.
sources=$build/debian.list
./scripts/debian-sources.sh >"$sources"
image_root=$build/image-root.tar
rm -f "$image_root"
# apt runs outside the root and hands the .deb path to dpkg inside it;
# mmdebstrap's file-mirror-automount hooks mount the file at that path in the
# root, and leave an empty file and its folders there, which tidy.sh removes.
cat >"$build/tidy.sh" <<TIDY
rm -f "\$1$dist/$console_deb"
folder="$dist"
while [ "\$folder" != / ] && rmdir "\$1\$folder" 2>/dev/null; do
    folder=\$(dirname "\$folder")
done
TIDY
mmdebstrap --quiet --variant=essential --include="$dist/$console_deb" \
    --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
    --customize-hook="sh $build/tidy.sh \"\$1\"" \
    --include=fonts-liberation \
    --hook-dir=/usr/share/mmdebstrap/hooks/merged-usr \
    --dpkgopt='path-exclude=/usr/share/man/*' \
    --dpkgopt='path-exclude=/usr/share/locale/*' \
    --dpkgopt='path-exclude=/usr/share/info/*' \
    --dpkgopt='path-exclude=/usr/share/doc/*' \
    --dpkgopt='path-include=/usr/share/doc/*/copyright' \
    --customize-hook='echo "ziridudadu:x:1000:1000:ziridudadu:/home/ziridudadu:/bin/sh" >>"$1/etc/passwd"' \
    --customize-hook='echo "ziridudadu:x:1000:" >>"$1/etc/group"' \
    --customize-hook='mkdir -p "$1/home/ziridudadu" && chown 1000:1000 "$1/home/ziridudadu"' \
    bookworm "$image_root" "$sources"

layout=$build/oci
rm -rf "$layout"
umoci init --layout "$layout"
umoci new --image "$layout:$version"
# Times and the history's commands are fixed, not those of this run.
umoci raw add-layer --image "$layout:$version" --history.created "$created" \
    --history.created_by "mmdebstrap --variant=essential bookworm" "$image_root"
# With no arguments the image shows the usage text: its window cannot start
# in a container.
umoci config --image "$layout:$version" \
    --created "$created" --history.created "$created" \
    --history.created_by "umoci config" \
    --config.entrypoint /usr/bin/ziridudadu \
    --config.cmd=-h \
    --config.user 1000:1000 \
    --config.workingdir /home/ziridudadu \
    --config.env PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    --config.env LANG=C.UTF-8 \
    --config.label org.opencontainers.image.title=ziridudadu \
    --config.label org.opencontainers.image.version="$version" \
    --config.label org.opencontainers.image.description="Marvost Frondel ZAV $version, batch GIF to JPEG converter (console)" \
    --config.label org.opencontainers.image.vendor=Marvost \
    --history.comment "Debian 12 essential root with the ziridudadu $version package"
# Named ziridudadu:<version> in the archive, the name podman load gives it.
umoci tag --image "$layout:$version" "ziridudadu:$version"
umoci rm --image "$layout:$version"
umoci gc --layout "$layout"
archive=$dist/ziridudadu-$version-oci.tar
(cd "$layout" && find . -mindepth 1 | LC_ALL=C sort |
    tar --create --file "$archive" --no-recursion --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" --files-from=-)
rm -rf "$layout" "$image_root" "$build/tidy.sh"
ls -l "$dist"
