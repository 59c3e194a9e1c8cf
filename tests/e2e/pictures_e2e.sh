#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a screen of another density: under X11 at a device-pixel ratio given by
# QT_SCALE_FACTOR, or under sway with its output at that scale. Every picture of the menu on the
# screen is the picture generator's own output for that scale, pixel for pixel, at the place the
# layout gives it (so neither enlarged nor blurred, and nothing of it cut off), and a drag by the
# background still moves the window by the pointer's travel.
#   pictures_e2e.sh x11|wayland PROGRAM PICGEN SCALE
# Exits 77 (skipped) when python3, or under Wayland sway, wayvnc or grim, is missing.
source "$(dirname "$0")/lib.sh"
system="$1" program="$2" picgen="$3" scale="$4"
tools=(python3)
[ "$system" = wayland ] && tools+=(sway swaymsg wayvnc grim setpriv)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
compare="$(dirname "$0")/picture_places.py"
# A length in logical pixels as device pixels at the scale, halves up.
device() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d\n", int(v * s + 0.5) }'; }

# The menu's held size, 239 x 485 logical pixels, in device pixels at each scale the tests use, as
# the window system rounds it; and the screen, large enough for the menu at 3.
declare -A menu_size=([1]="239 485" [1.25]="299 606" [1.5]="359 728" [2]="478 970" [3]="717 1455")
[ -n "${menu_size[$scale]:-}" ] || fail "no figures for scale $scale"
read -r menu_w menu_h <<<"${menu_size[$scale]}"

game="$E2E_TEMP/game"
mkdir -p "$game"
cp "$program" "$game/vornak-menu"
printf '#!/bin/sh\n' >"$game/quake2"
chmod +x "$game/quake2"
"$picgen" --scale "$scale" "$E2E_TEMP/expected" || fail "the generator did not draw scale $scale"

# Screenshots until every picture is in its place or about ten seconds pass: the program draws a
# moment after the window system has shown its window.
pictures_match() { # CLIENT-X CLIENT-Y
    for _ in $(seq 30); do
        screenshot "$E2E_TEMP/screen.ppm"
        if python3 "$compare" "$E2E_TEMP/screen.ppm" "$1" "$2" "$scale" "$E2E_TEMP/expected" \
            >"$E2E_TEMP/compare.txt" 2>&1; then
            cat "$E2E_TEMP/compare.txt"
            return 0
        fi
        sleep 0.3
    done
    cat "$E2E_TEMP/compare.txt"
    python3 "$compare" "$E2E_TEMP/screen.ppm" "$1" "$2" "$scale" "$E2E_TEMP/expected" \
        --diff "$E2E_TEMP/differences.ppm" >/dev/null 2>&1 || true
    cp "$E2E_TEMP/differences.ppm" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null || true
    return 1
}

if [ "$system" = x11 ]; then
    e2e_start_x 1600x1600
    e2e_start_wm
    screenshot() { import -window root -depth 8 "$1"; }
    QT_SCALE_FACTOR="$scale" "$game/vornak-menu" >"$E2E_TEMP/menu.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_wait_for e2e_window "Vornak Menu" || fail "the menu did not open"
    window="$(e2e_window "Vornak Menu")"
    held() { [ "$(e2e_geometry "$window" | cut -d' ' -f3-)" = "$menu_w $menu_h" ]; }
    e2e_wait_for held || fail "the menu is $(e2e_geometry "$window"), not ${menu_w}x$menu_h"
    read -r x y _ _ <<<"$(e2e_geometry "$window")"
    echo "== at $scale the menu is at $x,$y, ${menu_w}x$menu_h device pixels"
    pictures_match "$x" "$y" || fail "at $scale the pictures are not the generator's"

    # By the background left of the pictures, 20, 300 logical pixels from the corner; the travel
    # is a whole number of logical pixels at every scale tested.
    from_x=$((x + $(device 20))) from_y=$((y + $(device 300)))
    xdotool mousemove "$from_x" "$from_y" mousedown 1
    xdotool mousemove $((from_x + 75)) $((from_y - 30))
    xdotool mousemove $((from_x + 150)) $((from_y - 60)) mouseup 1
    moved() { [ "$(e2e_geometry "$window")" = "$((x + 150)) $((y - 60)) $menu_w $menu_h" ]; }
    e2e_wait_for moved || fail "the drag by 150,-60 put the menu at $(e2e_geometry "$window")"
    echo "== the drag moved the menu by 150,-60 to $((x + 150)),$((y - 60))"
else
    E2E_SWAY_OUTPUT="resolution 2048x1536 scale $scale" e2e_start_sway
    screenshot() { grim -t ppm "$1"; }
    "$game/vornak-menu" >"$E2E_TEMP/menu.log" 2>&1 &
    E2E_PIDS+=("$!")
    # sway gives places and sizes in logical pixels: the held size is 239 x 485 at every scale.
    menu_at() {
        e2e_sway_windows "Vornak Menu" | awk '$3 == 239 && $4 == 485' | head -n 1 | grep .
    }
    e2e_wait_for menu_at || fail "no 239x485 menu: $(e2e_sway_windows "Vornak Menu")"
    read -r lx ly _ _ _ <<<"$(menu_at)"
    x=$(device "$lx") y=$(device "$ly")
    echo "== at $scale the menu is at $lx,$ly logical, $x,$y device pixels"
    pictures_match "$x" "$y" || fail "at $scale the pictures are not the generator's"

    # The pointer's travel over VNC is in device pixels: 150, -60 of them is 75, -30 logical at 2.
    before="$(e2e_sway_moves)"
    from_x=$((x + $(device 20))) from_y=$((y + $(device 300)))
    e2e_input move "$from_x" "$from_y"
    e2e_input press
    moved_on() { [ "$(e2e_sway_moves)" -gt "$before" ]; }
    e2e_wait_for moved_on || fail "sway was not asked to move the menu"
    e2e_input move $((from_x + 75)) $((from_y - 30))
    e2e_input move $((from_x + 150)) $((from_y - 60))
    e2e_input release
    travel_x=$(awk -v s="$scale" 'BEGIN { printf "%d\n", 150 / s }')
    travel_y=$(awk -v s="$scale" 'BEGIN { printf "%d\n", 60 / s }')
    to="$((lx + travel_x)) $((ly - travel_y))"
    at() { [ "$(menu_at | cut -d' ' -f1-2)" = "$to" ]; }
    e2e_wait_for at || fail "the drag left the menu at $(menu_at)"
    echo "== the drag by 150,-60 device pixels moved the menu to $to"
fi
[ -z "${E2E_SCREENSHOT:-}" ] || convert "$E2E_TEMP/screen.ppm" "$E2E_SCREENSHOT"
echo "PASS"
