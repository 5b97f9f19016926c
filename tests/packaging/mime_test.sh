#!/usr/bin/env bash
# The file types: the shared-mime-info XML compiles, each suffix names its type in any letter
# case (no glob marked case-sensitive), and the desktop entry declares exactly these types.
#   mime_test.sh UPDATE-MIME-DATABASE velmora-mime.xml velmora.desktop
set -u
update=$1 xml=$2 desktop=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tmp/packages"
cp "$xml" "$tmp/packages/velmora.xml"
"$update" "$tmp" >"$tmp/update.log" 2>&1 || { cat "$tmp/update.log" >&2; fail "update-mime-database refused the XML"; }
grep -qi "warning\|error" "$tmp/update.log" && { cat "$tmp/update.log" >&2; fail "update-mime-database complained"; }

for pair in application/x-velmora-project:vlp application/x-velmora-program:vlm \
            application/x-velmora-hmi:ihm; do
    type=${pair%%:*} suffix=${pair##*:}
    line=$(grep ":$type:\*\.$suffix" "$tmp/globs2") || fail "no glob *.$suffix for $type"
    case $line in
    *:cs*) fail "*.$suffix is case-sensitive: $line" ;;
    esac
    echo "ok: $line"
done

declared=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$xml" | sort)
[ -n "$declared" ] || fail "the desktop entry declares no MimeType"
[ "$declared" = "$defined" ] || fail "desktop entry types '$declared' differ from the XML's '$defined'"
grep -q '^Exec=velmora %f$' "$desktop" || fail "the desktop entry does not pass the file (%f)"
echo "ok: the desktop entry opens the three types"
