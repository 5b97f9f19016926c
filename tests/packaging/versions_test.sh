#!/usr/bin/env bash
# Each program prints the version the build declares once (project() in CMakeLists.txt).
#   versions_test.sh VERSION VELMORA VELMORA-CLI VELMORA-PLCSIM
set -u
version=$1 velmora=$2 cli=$3 plcsim=$4
status=0
expect() {
    local want=$1
    shift
    local got rc
    got=$("$@")
    rc=$?
    if [ "$got" != "$want" ] || [ $rc -ne 0 ]; then
        echo "FAIL: $* printed '$got' (exit $rc), expected '$want'" >&2
        status=1
    else
        echo "ok: $* -> $got"
    fi
}
expect "Velmora $version" "$velmora" --version
expect "velmora-cli $version" "$cli" --version
expect "velmora-plcsim $version" "$plcsim" --version
case $version in
[0-9]*.[0-9][0-9]) ;;
*) echo "FAIL: version '$version' is not the window's MAJOR.MM form" >&2; status=1 ;;
esac
exit $status
