#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu's pictures at 96, 120, 144, 192 and 288 DPI (Wine's LogPixels): every picture on the
# screen is the picture generator's own output for the DPI's scale, pixel for pixel, at the place
# the layout gives it, so that none is stretched, blurred or cut. Needs a screen that holds the
# menu at 288 DPI, 718 x 1456 pixels (run.sh with E2E_SCREEN=1600x1600).
source "$(dirname "$0")/lib.sh"

game='C:\Pictures game'
install_game "$game"
install_program "$game"
trap 'restore_dpi; e2e_lib_cleanup' EXIT

# The menu's held size, 3590 x 7280 twips, in pixels at each DPI, and the DPI as a scale.
declare -A menu_size=([96]="239 485" [120]="299 607" [144]="359 728" [192]="479 971"
    [288]="718 1456")
declare -A scale=([96]=1 [120]=1.25 [144]=1.5 [192]=2 [288]=3)

for dpi in 96 120 144 192 288; do
    step "the menu's pictures at $dpi DPI, scale ${scale[$dpi]}"
    set_dpi "$dpi"
    start_program "$game"
    window_of_class "$menu_class" >/dev/null
    read -r w h <<<"${menu_size[$dpi]}"
    menu="$(window_when "$menu_class" w "$w" h "$h")"
    [ "$(field w "$menu") $(field h "$menu")" = "$w $h" ] ||
        fail "at $dpi DPI the menu is $(field w "$menu")x$(field h "$menu"), not ${w}x$h"
    pictures_match "${scale[$dpi]}" "$(field cx "$menu")" "$(field cy "$menu")" \
        "pictures-${dpi}dpi" || fail "at $dpi DPI the pictures are not the generator's"
    stop_program
done
echo "PASS"
