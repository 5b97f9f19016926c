#!/usr/bin/env bash
# Every picture docs/guide.md names is there, is a PNG, and is one that scripts/screenshot.sh or
# velmora-pictures (tools/pictures) takes, so that running the script keeps it current.
#   guide_images_test.sh SOURCE-DIR
set -u
src=$1
guide="$src/docs/guide.md"
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
[ -f "$guide" ] || { echo "FAIL: no $guide" >&2; exit 1; }
grep -q 'docs/guide.md' "$src/README.md" || fail "README.md does not link docs/guide.md"

images=$(grep -o '!\[[^]]*\]([^)]*)' "$guide" | sed 's/.*(\(.*\))/\1/')
[ -n "$images" ] || { echo "FAIL: the guide names no picture" >&2; exit 1; }
for image in $images; do
    file="$src/docs/$image"
    if [ ! -s "$file" ]; then
        fail "$image: no such picture"
        continue
    fi
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' \n')" = '211PNG' ] || fail "$image: not a PNG"
    name=$(basename "$image" .png)
    # Names built from a prefix and a mode (ladder-example-simbolo) are found by their prefix.
    if ! grep -q -- "$name" "$src/scripts/screenshot.sh" "$src"/tools/pictures/*.cpp &&
        ! grep -q -- "\"${name%-*}\"" "$src"/tools/pictures/*.cpp; then
        fail "$image: neither scripts/screenshot.sh nor tools/pictures takes it"
    fi
    echo "ok: $image"
done
exit $status
