#!/usr/bin/env bash
# Renders the icon's PNG sizes from velmora.svg (needs rsvg-convert, Debian package
# librsvg2-bin). The PNGs are kept in the repository, so a build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" velmora.svg -o "velmora-$size.png"
  echo "wrote velmora-$size.png"
done
