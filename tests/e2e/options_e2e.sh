#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's command-line options where no display can be opened: --version and --help on
# standard output with status 0, an unknown option refused in one line with status 2; none of them
# opens a window or needs a display.
#   options_e2e.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program="$1"

check() { # NAME STATUS EXPECTED_STDOUT EXPECTED_STDERR ARGUMENT...
    local name="$1" expected_status="$2" expected_out="$3" expected_err="$4"
    shift 4
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@" \
        >"$E2E_TEMP/out" 2>"$E2E_TEMP/err" || status=$?
    [ "$status" -eq "$expected_status" ] ||
        fail "$name: exit status $status, not $expected_status; stderr: $(cat "$E2E_TEMP/err")"
    [ "$(cat "$E2E_TEMP/out")" = "$expected_out" ] ||
        fail "$name: standard output was: $(cat "$E2E_TEMP/out")"
    [ "$(cat "$E2E_TEMP/err")" = "$expected_err" ] ||
        fail "$name: standard error was: $(cat "$E2E_TEMP/err")"
    # Each text ends with one line break, which "$(...)" above drops.
    local file
    for file in out err; do
        [ ! -s "$E2E_TEMP/$file" ] || [ "$(tail -c 1 "$E2E_TEMP/$file" | wc -l)" -eq 1 ] ||
            fail "$name: the text on std$file does not end with a line break"
    done
    echo "ok: $name"
}

check "--version" 0 "Vornak Menu 1.0.0" "" --version
check "--help" 0 "Usage: vornak-menu [--help | --version]
A menu that plays the zyl demos of Quake II.

  --help     show this help and exit
  --version  show the version and exit" "" --help
check "an unknown option" 2 "" \
    "vornak-menu: unknown option '--fullscreen' (see vornak-menu --help)" --fullscreen
check "a toolkit option" 2 "" \
    "vornak-menu: unknown option '-platform' (see vornak-menu --help)" -platform offscreen
check "an argument" 2 "" \
    "vornak-menu: unexpected argument 'zyldm3.dm2' (see vornak-menu --help)" zyldm3.dm2

# A full standard output is an error, not a lost version.
if [ -w /dev/full ]; then
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >/dev/full 2>/dev/null || status=$?
    [ "$status" -eq 1 ] || fail "--version into a full device: exit status $status, not 1"
    echo "ok: --version into a full device"
fi
