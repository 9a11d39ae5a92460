#!/usr/bin/env bash
# Retakes the game's screenshots in docs/screenshots/ with SDL's offscreen driver (no display
# needed): a scripted tour of an offline four-seat match that stops at the table choice, the
# match mid-round, the rank picker, the call window, a dialog, the pause screen and the result,
# with the daily-reward wheel and the lucky draw on the way.
#   tools/take_screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game="$build/apps/bluff/bluff"
if [ ! -x "$game" ]; then
  echo "take_screenshots: the game is not built ($game is missing)" >&2
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A fresh data folder: first-run coins, default switches, the same start every time.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BLUFF_ASSETS="$root/assets" \
  "$game" --data-dir "$data" --offline --screenshots "$root/docs/screenshots"
