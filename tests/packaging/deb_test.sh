#!/usr/bin/env bash
# The Debian package CPack builds from this tree (make package does the same from the release
# tree): its control fields, that it holds every installed file, and that the programs it holds
# run from where dpkg-deb unpacks them, with the data it holds.
#   deb_test.sh BUILD-DIR VERSION APPSTREAM-ID
set -u
build=$1 version=$2 id=$3
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$here/installed_files.sh"

# A fast compression: what is checked is the content, not the size.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$tmp/out"/velmora_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$tmp/cpack.log" >&2; fail "no velmora_${version}_*.deb"; }
echo "ok: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | grep -q 'ladder programming environment' || fail "Description: $(field Description)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the Description has no long part"
# dpkg-shlibdeps computed the dependencies from the programs.
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6serialport6; do
    echo "$depends" | grep -q "\b$lib\b" || fail "Depends lacks $lib: $depends"
done
echo "ok: control fields; Depends: $depends"

dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$tmp/contents"
for f in $(installed_files "$id"); do
    grep -qx "usr/$f" "$tmp/contents" || fail "the package lacks /usr/$f"
done
echo "ok: the package holds every file"

dpkg-deb -x "$deb" "$tmp/root"
check_installed_tree "$tmp/root/usr" "$version" "$id" "$tmp"
