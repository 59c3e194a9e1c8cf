#!/usr/bin/env bash
# The menu's start-up against a bare Qt window, on a private Xvfb, in a throw-away home whose
# setting points at a stand-in game, so the menu opens at once as it does for a user who has
# found the game before.
#
#   tools/bench/startup.sh [BUILD_DIR] [--scale S] [startup_bench options, e.g. --runs 30]
#
# BUILD_DIR is build/ unless given; the default is 30 runs of each, taken in turn. --scale runs
# both programs at that device-pixel ratio (QT_SCALE_FACTOR), 1 unless given: the menu then shows
# pictures drawn for it, the bare window the same logical sizes. VORNAK_MENU names another menu
# program to time against the same bare window (an older build, say).
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
shift || true
scale=1
if [ "${1:-}" = --scale ]; then
    scale="${2:?--scale needs a value}"
    shift 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vornak-startup.XXXXXX")"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e" && pwd)/xvfb.sh"
started_x=0
vornak_start_xvfb "$scratch" || started_x=$?
xvfb=$XVFB_PID
[ "$started_x" -eq 0 ] || exit 1

export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME/games/quake2" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '#!/bin/sh\n' >"$HOME/games/quake2/quake2"
chmod +x "$HOME/games/quake2/quake2"
printf '[Settings]\nGame%%20Path=%s\n' "$HOME/games/quake2/quake2" \
    >"$XDG_CONFIG_HOME/Vornak Menu.ini"
export QT_QPA_PLATFORM=xcb
export QT_SCALE_FACTOR="$scale"
echo "device-pixel ratio $scale"

"$build/tools/bench/startup_bench" "$@" -- "${VORNAK_MENU:-$build/vornak-menu}" \
    -- "$build/tools/bench/bare_window"
