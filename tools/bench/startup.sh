#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu's start-up against a bare Qt window, on a private Xvfb, in a throw-away home whose
# setting points at a stand-in game, so the menu opens at once as it does for a user who has
# found the game before.
#
#   tools/bench/startup.sh [BUILD_DIR] [--scale S] [startup_bench options, e.g. --runs 30]
#
# BUILD_DIR is build/ unless given; the default is 30 runs of each, taken in turn. --scale runs
# both programs at that device-pixel ratio (QT_SCALE_FACTOR), 1 unless given: the menu then shows
# pictures drawn for it, the bare window the same logical sizes. VORNAK_MENU names another menu
# program to time against the same bare window (an older build, say). VORNAK_SETTINGS_BYTES makes
# the settings file that large, with a group of the user's own after the setting.
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
shift || true
scale=1
if [ "${1:-}" = --scale ]; then
    scale="${2:?--scale needs a value}"
    shift 2
fi

source "$(dirname "${BASH_SOURCE[0]}")/scratch_x.sh" startup
mkdir -p "$HOME/games/quake2"
printf '#!/bin/sh\n' >"$HOME/games/quake2/quake2"
chmod +x "$HOME/games/quake2/quake2"
printf '[Settings]\nGame%%20Path=%s\n' "$HOME/games/quake2/quake2" \
    >"$XDG_CONFIG_HOME/Vornak Menu.ini"
if [ -n "${VORNAK_SETTINGS_BYTES:-}" ]; then
    python3 - "$XDG_CONFIG_HOME/Vornak Menu.ini" "$VORNAK_SETTINGS_BYTES" <<'PYTHON'
import sys
path, size = sys.argv[1], int(sys.argv[2])
with open(path, "rb") as f:
    data = bytearray(f.read() + b"\n[Notes]\n")
i = 0
while len(data) < size - 80:
    data += b"note%d=%s\n" % (i, b"n" * 60)
    i += 1
data += b"last=" + b"z" * (size - len(data) - 6) + b"\n"
with open(path, "wb") as f:
    f.write(data)
PYTHON
fi
export QT_SCALE_FACTOR="$scale"
echo "device-pixel ratio $scale"

"$build/tools/bench/startup_bench" "$@" -- "${VORNAK_MENU:-$build/vornak-menu}" \
    -- "$build/tools/bench/bare_window"
