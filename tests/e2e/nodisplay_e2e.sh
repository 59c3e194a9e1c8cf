#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program where no display can be opened: one line on standard error that says so and
# names the display, exit status 1, and no abort, so no core file.
#   nodisplay_e2e.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program="$1"
work="$E2E_TEMP/work"
mkdir -p "$work"
cd "$work"
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"

# A display number that no X server on this machine answers.
unused=4711
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
    unused=$((unused + 1))
done

# Each case: what it is, the expected line, then env's options and settings for the program.
check() { # NAME EXPECTED_LINE [-u VAR]... VAR=VALUE...
    local name="$1" expected="$2"
    shift 2
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" timeout 20 "$program" \
        >"$E2E_TEMP/out" 2>"$E2E_TEMP/err" || status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1; stderr: $(cat "$E2E_TEMP/err")"
    [ "$(cat "$E2E_TEMP/err")" = "$expected" ] ||
        fail "$name: standard error was: $(cat "$E2E_TEMP/err")"
    [ ! -s "$E2E_TEMP/out" ] || fail "$name: wrote to standard output: $(cat "$E2E_TEMP/out")"
    local cores
    cores="$(find "$work" -maxdepth 1 -name 'core*' | head -n 1)"
    [ -z "$cores" ] || fail "$name: left a core file: $cores"
    echo "ok: $name"
}

check "no DISPLAY" \
    'Vornak Menu: no display could be opened (xcb, DISPLAY is not set)' \
    QT_QPA_PLATFORM=xcb
check "a DISPLAY that nothing answers" \
    "Vornak Menu: no display could be opened (xcb, DISPLAY \":$unused\")" \
    QT_QPA_PLATFORM=xcb DISPLAY=":$unused"
check "Wayland without a compositor, then X without a server" \
    "Vornak Menu: no display could be opened (wayland, WAYLAND_DISPLAY \"vornak-none\"; xcb, DISPLAY \":$unused\")" \
    -u XDG_RUNTIME_DIR QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=vornak-none DISPLAY=":$unused"
