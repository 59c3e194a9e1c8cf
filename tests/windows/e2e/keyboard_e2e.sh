#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu with the keyboard alone, no pointer event at all: the first key shows the focus mark and
# changes nothing else on the screen, Tab reaches the third demo and Enter starts it, Space on the
# exit picture ends the program with status 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../../e2e/xvfb.sh"

step "the menu opens with the focus on its first picture and no focus mark"
forget_setting
rm -f "$game_log"
game='C:\Games\keys'
install_game "$game" zyldm3.dm2
install_program "$game"
start_program "$game"
menu="$(window_of_class "$menu_class")"
read -r x y <<<"$(field cx "$menu") $(field cy "$menu")"
xid="$(x_window "Vornak Menu")"
wait_until "$E2E_TIMEOUT" x_active "$xid" || fail "the menu is not the active window"
focus_is() { # CONTROL-ID
    local focus
    focus="$(inspect inside "$(field hwnd "$menu")" | sed -n 's/^process .* focus=\([^ ]*\) .*/\1/p')"
    [ -n "$focus" ] && inspect windows --class "$menu_class" --children |
        grep -q "^item hwnd=$focus .* id=$1 "
}
wait_until "$E2E_TIMEOUT" focus_is 1011 || fail "the first demo picture has no focus"

# The screen once it has stayed the same for a moment: the window is drawn and nothing moves.
steady_screenshot() { # NAME
    local previous="$E2E_WORK/previous.png"
    import -window root "$previous"
    for _ in $(seq 50); do
        sleep 0.2
        import -window root "$E2E_WORK/$1.png"
        [ "$(vornak_menu_difference "$E2E_WORK" "$previous" "$E2E_WORK/$1.png" "$x" "$y")" = \
            "none 0" ] && return 0
        cp "$E2E_WORK/$1.png" "$previous"
    done
    fail "the screen does not settle"
}
steady_screenshot keyboard-before

step "the first key moves the focus to the second picture and shows its mark, nothing else"
xdotool key Tab
wait_until "$E2E_TIMEOUT" focus_is 1012 || fail "Tab did not move the focus to the second picture"
marked() {
    import -window root "$E2E_WORK/keyboard-after.png"
    read -r box count <<<"$(vornak_menu_difference "$E2E_WORK" "$E2E_WORK/keyboard-before.png" \
        "$E2E_WORK/keyboard-after.png" "$x" "$y")"
    [ "$box" = 130x25+56+81 ] && [ "$count" -ge 100 ] && [ "$count" -le 200 ]
}
wait_until "$E2E_TIMEOUT" marked || fail "the first key changed $box ($count pixels), not the mark"
echo "the first key changed $box of the menu, $count pixels"
if [ -n "${E2E_SCREENSHOTS:-}" ]; then
    mkdir -p "$E2E_SCREENSHOTS"
    for name in keyboard-before keyboard-after; do
        convert "$E2E_WORK/$name.png" -crop "239x485+$x+$y" +repage "$E2E_SCREENSHOTS/$name.png"
    done
fi

step "Tab to the third picture, and Enter starts its demo in the game's folder"
xdotool key Tab Return
expect_demo_started 'C:\Games\keys' zyldm3.dm2

step "Space on the exit picture ends the program with status 0"
# From the third picture: the six after it, then exit.
xdotool key Tab Tab Tab Tab Tab Tab Tab
wait_until "$E2E_TIMEOUT" focus_is 1003 || fail "seven Tabs did not reach the exit picture"
xdotool key space
wait_for_program
[ "$program_status" = 0 ] || fail "Space on exit ended the program with status $program_status"
[ "$(game_starts)" = 1 ] || fail "the game was started $(game_starts) times"
echo "PASS"
