#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program ends at once, every time: started again and again, each run is ended with a click on
# the exit picture and must be gone within two seconds, with status 0.
#   exit_e2e.sh x11|wayland PROGRAM [RUNS]
# Exits 77 (skipped) when the window system's tools are missing.
source "$(dirname "$0")/lib.sh"
system="$1"
program="$2"
runs="${3:-50}"

game="$E2E_TEMP/game"
mkdir -p "$game"
cp "$program" "$game/vornak-menu"
printf '#!/bin/sh\n' >"$game/quake2"
chmod +x "$game/quake2"

case "$system" in
x11)
    e2e_start_x
    menu_corner() { e2e_menu_corner x11; }
    click() { xdotool mousemove "$1" "$2" click 1; }
    ;;
wayland)
    for tool in sway swaymsg wayvnc python3 setpriv; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
    done
    e2e_start_sway
    menu_corner() { e2e_menu_corner wayland; }
    click() {
        e2e_input move "$1" "$2"
        e2e_input press
        e2e_input release
    }
    ;;
*) fail "no such window system: $system" ;;
esac

slowest=0
for run in $(seq "$runs"); do
    "$game/vornak-menu" >>"$E2E_TEMP/menu.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    e2e_wait_for menu_corner || fail "run $run: the menu did not open"
    read -r x y <<<"$(menu_corner)"
    start=$(date +%s%N)
    click $((x + 120)) $((y + 438))
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        fail "run $run: the program was still running 2 s after the exit picture"
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "run $run: the program ended with status $status"
    took=$((($(date +%s%N) - start) / 1000000))
    [ "$took" -gt "$slowest" ] && slowest=$took
    # The next menu opens where this one was: wait until this one is gone.
    gone() { ! menu_corner >/dev/null; }
    e2e_wait_for gone || fail "run $run: the menu is still shown after the program ended"
done
echo "PASS: $runs runs under $system, the slowest ended ${slowest} ms after the click"
