#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program end to end under Wine, as a user meets it: in a fresh Wine prefix of its own,
# on a virtual 1024 x 768 X screen with a small window manager (for the frames, the close box and
# minimising), driven with xdotool and inspected from a second Win32 program under the same Wine
# server. One Wine server stays up for all the cases; each case starts the program afresh.
#
#   run.sh BUILD-DIR [CASE...]     cases: menu findexe layout options keyboard (all by default),
#                                  pictures and dpichange (which need E2E_SCREEN=1600x1600), or
#                                  the path of another script to run in the same set-up (the
#                                  benchmark's)
#
# E2E_SCREENSHOTS=folder keeps the screenshots the cases take; E2E_SCREEN=WxH sets the screen's
# size, 1024x768 unless given.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="$(cd "${1:?usage: run.sh BUILD-DIR [CASE...]}" && pwd)"
shift
cases=("$@")
((${#cases[@]} > 0)) || cases=(menu findexe layout options keyboard)

export E2E_PROGRAM="$build_dir/vornak-menu.exe"
export E2E_TOOLS="$build_dir/tests/windows/e2e"
# The picture generator, built for this machine, and the comparison of its pictures with the
# screen's.
export E2E_PICGEN="$build_dir/tools/picgen/host/vornak_picgen"
export E2E_COMPARE="$here/../../e2e/picture_places.py"
for file in "$E2E_PROGRAM" "$E2E_TOOLS/vornak_inspect.exe" "$E2E_TOOLS/vornak_inspect_hook.dll" \
    "$E2E_TOOLS/quake2.exe" "$E2E_PICGEN"; do
    [ -f "$file" ] || { echo "run.sh: $file is not built" >&2; exit 1; }
done
for tool in wine wineserver Xvfb jwm xdotool xprop xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 1; }
done

E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/vornak-wine-e2e.XXXXXX")"
export E2E_WORK
export WINEPREFIX="$E2E_WORK/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no offer to install Mono or Gecko
mkdir -p "$WINEPREFIX"
helpers=()
cleanup() {
    # Only this run's server, X server and window manager are stopped.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT

started=$SECONDS

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../e2e" && pwd)/xvfb.sh"
started_x=0
vornak_start_xvfb "$E2E_WORK" "${E2E_SCREEN:-1024x768}" || started_x=$?
helpers+=("$XVFB_PID")
[ "$started_x" -eq 0 ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }

started_wm=0
vornak_start_jwm "$E2E_WORK" || started_wm=$?
helpers+=("$JWM_PID")
[ "$started_wm" -eq 0 ] || { echo "run.sh: the window manager did not start" >&2; exit 1; }

wineserver -p >/dev/null 2>&1
# The prefix's own background programs (and Wine's desktop on this display) start here, once.
wineboot --init >/dev/null 2>&1
echo "run.sh: Wine prefix and X server ready in $((SECONDS - started)) s"

status=0
for name in "${cases[@]}"; do
    case_started=$SECONDS
    echo "---- $name"
    script="$here/${name}_e2e.sh"
    [[ "$name" != */* ]] || script="$name"
    if timeout --kill-after=10 600 bash "$script"; then
        echo "---- $name: PASS ($((SECONDS - case_started)) s)"
    else
        echo "---- $name: FAIL ($((SECONDS - case_started)) s)"
        status=1
        # Whatever a failed case left running must not meet the next one: this prefix's Wine
        # processes all end with its server, and the next program starts a fresh one.
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        wineserver -p >/dev/null 2>&1
    fi
done
echo "run.sh: end-to-end cases took $((SECONDS - started)) s in all"
exit "$status"
