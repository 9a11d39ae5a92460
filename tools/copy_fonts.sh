#!/bin/sh
# Copies the DejaVu fonts from the system's fonts-dejavu-core package into assets/Fonts,
# with the package's licence text, so that "Fonts/DejaVuSans" resolves at run time.
set -eu
cd "$(dirname "$0")/.."
SRC=${DEJAVU_DIR:-/usr/share/fonts/truetype/dejavu}
DOC=/usr/share/doc/fonts-dejavu-core/copyright
mkdir -p assets/Fonts
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansCondensed-Bold.ttf; do
    if [ -f "$SRC/$f" ]; then cp "$SRC/$f" assets/Fonts/; fi
done
cp "$DOC" assets/Fonts/LICENSE
ls assets/Fonts
