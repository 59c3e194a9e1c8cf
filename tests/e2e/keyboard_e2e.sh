#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu with the keyboard alone, no pointer event at all: the first key shows the focus mark and
# changes nothing else on the screen, Tab reaches the third demo and Enter starts it, Space on the
# exit picture ends the program.
#   keyboard_e2e.sh x11|wayland PROGRAM RECORDER
# Exits 77 (skipped) when the window system's tools are missing. E2E_SCREENSHOT=prefix keeps the
# screenshots before and after the first key as prefix-before.png and prefix-after.png.
source "$(dirname "$0")/lib.sh"
system="$1"
program="$2"
recorder="$3"

game="$E2E_TEMP/quake 2"
mkdir -p "$game/zyl/demos"
cp "$program" "$game/vornak-menu"
cp "$recorder" "$game/quake2"
echo demo >"$game/zyl/demos/zyldm3.dm2"
export VORNAK_RECORD="$E2E_TEMP/record.txt"

case "$system" in
x11)
    e2e_start_x
    e2e_start_wm
    menu_corner() { e2e_menu_corner x11; }
    key() { xdotool key "$@"; }
    screenshot() { import -window root "$1"; }
    ;;
wayland)
    for tool in sway swaymsg wayvnc grim python3 setpriv; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
    done
    e2e_start_sway
    menu_corner() { e2e_menu_corner wayland; }
    key() { for name in "$@"; do e2e_input key "$name"; done; }
    screenshot() { grim "$1"; }
    ;;
*) fail "no such window system: $system" ;;
esac

"$game/vornak-menu" >"$E2E_TEMP/menu.log" 2>&1 &
menu_pid=$!
E2E_PIDS+=("$menu_pid")
e2e_wait_for menu_corner || fail "the menu did not open at its held size"
read -r x y <<<"$(menu_corner)"
echo "menu at $x,$y"

# The screen once it has stayed the same for a moment: the window is drawn and nothing moves.
steady_screenshot() { # FILE
    local previous="$E2E_TEMP/previous.png"
    screenshot "$previous"
    for _ in $(seq 50); do
        sleep 0.1
        screenshot "$1"
        [ "$(vornak_menu_difference "$E2E_TEMP" "$previous" "$1" "$x" "$y")" = "none 0" ] && return 0
        cp "$1" "$previous"
    done
    fail "the screen does not settle"
}

echo "== before any key the menu shows no focus mark; the first key shows it"
steady_screenshot "$E2E_TEMP/before.png"
key Tab # from the first demo picture to the second
marked() {
    screenshot "$E2E_TEMP/after.png"
    read -r box count <<<"$(vornak_menu_difference "$E2E_TEMP" "$E2E_TEMP/before.png" \
        "$E2E_TEMP/after.png" "$x" "$y")"
    [ "$box" = 130x25+56+81 ] && [ "$count" -ge 100 ] && [ "$count" -le 200 ]
}
e2e_wait_for marked || fail "the first key changed $box ($count pixels), not the second picture's mark"
echo "the first key changed $box of the menu, $count pixels"
if [ -n "${E2E_SCREENSHOT:-}" ]; then
    convert "$E2E_TEMP/before.png" -crop "239x485+$x+$y" +repage "$E2E_SCREENSHOT-before.png"
    convert "$E2E_TEMP/after.png" -crop "239x485+$x+$y" +repage "$E2E_SCREENSHOT-after.png"
fi

echo "== Tab to the third demo picture, and Enter starts it"
key Tab Return
expect_demo_started "$game" zyldm3.dm2

echo "== Space on the exit picture ends the program"
# From the third demo picture on: the six after it, then exit.
key Tab Tab Tab Tab Tab Tab Tab space
ended() { ! kill -0 "$menu_pid" 2>/dev/null; }
e2e_wait_for ended || fail "Space on the exit picture did not end the program"
wait "$menu_pid" || fail "the program ended with status $?"
[ "$(wc -l <"$VORNAK_RECORD")" = 6 ] || fail "the game was started again"
echo "PASS"
