#!/usr/bin/env bash
# cmake --install into a throw-away prefix: every file is in its place and the installed
# programs run from there with the installed data.
#   install_tree_test.sh BUILD-DIR VERSION SOURCE-DATA APPSTREAM-ID
set -u
build=$1 version=$2 data=$3 id=$4
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$here/installed_files.sh"

prefix="$tmp/root/usr"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
check_installed_tree "$prefix" "$version" "$id" "$tmp" "$data"

# The metainfo, the desktop entry it launches and the icon, checked together as installed.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$tmp/root" >"$tmp/appstream.log" 2>&1 ||
        { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate-tree refused the tree"; }
    echo "ok: appstreamcli validate-tree"
fi

# Nothing is installed that the list does not name (a stray file would ship in the package).
extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort |
    comm -23 - <(installed_files "$id" | sort) | grep -v '^share/velmora/')
[ -z "$extra" ] || fail "installed but not expected: $extra"
echo "ok: nothing else installed"
