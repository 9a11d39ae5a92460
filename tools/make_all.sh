#!/bin/sh
# Regenerates every asset under assets/ (see README.md in this folder).
set -eu
cd "$(dirname "$0")"
PY=${PYTHON:-python3}
"$PY" -c "import PIL" 2>/dev/null || PY=/usr/bin/python3
"$PY" make_cards.py
"$PY" make_avatars.py
"$PY" make_table.py
"$PY" make_ui.py
"$PY" make_animations.py
"$PY" check_animations.py
./make_sounds.sh >/dev/null
./make_music.sh >/dev/null
./copy_fonts.sh >/dev/null
du -sh ../assets
