#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu as a user meets it: a first start beside the game opens it centred and stores the path;
# a picture starts its demo in the game's folder, also from a folder with blanks beside a decoy
# C:\program.exe; a missing demo is reported and starts nothing; the window is dragged by its
# background and its title but not by a picture, minimised and restored; close and exit end it.
source "$(dirname "$0")/lib.sh"

# Places on the menu, in pixels from its top-left corner at 96 DPI (twips / 15).
jump_at() { # INDEX -> "X Y", the middle of picture INDEX below the strips the neighbours share
    echo "$((56 + 65)) $((32 + 40 * ($1 - 1) + 24))"
}
exit_at="121 437"  # imgExit: 840, 6240, 1950 x 645 twips
close_at="232 7"   # imgClose: 3360, 0; its left column is shared with imgMinimise, which is behind
minimise_at="214 7" # imgMinimise: 3120, 0, 255 x 225
background_at="20 300"
title_at="60 22" # lblTitle: 240, 240, 3375 x 375, in front of picture 1

menu=""
menu_x=0
menu_y=0
# Waits for the menu and reads where Windows and the X server have it.
open_menu() {
    menu="$(window_of_class "$menu_class")"
    read -r menu_x menu_y <<<"$(field x "$menu") $(field y "$menu")"
}
at() { # X Y on the menu -> on the screen
    echo "$((menu_x + $1)) $((menu_y + $2))"
}
# The menu's line once it stands at X Y with the held size, or whatever it is when the wait ends.
menu_at() { # X Y
    window_when "$menu_class" x "$1" y "$2" w 239 h 485 iconic 0
}
expect_menu_at() { # X Y WHAT
    local line
    line="$(menu_at "$1" "$2")"
    [ "$(field x "$line"),$(field y "$line")" = "$1,$2" ] ||
        fail "$3: the menu is at $(field x "$line"),$(field y "$line"), not $1,$2"
    [ "$(field w "$line")x$(field h "$line")" = 239x485 ] ||
        fail "$3: the menu is $(field w "$line")x$(field h "$line"), not 239x485"
    # What the X server shows agrees with what Windows says.
    local xid
    xid="$(x_window "Vornak Menu")"
    [ -n "$xid" ] || fail "$3: no X window for the menu"
    wait_until "$E2E_TIMEOUT" x_at "$xid" "$1" "$2" || true
    [ "$(x_client_origin "$xid")" = "$1 $2" ] ||
        fail "$3: on the screen the menu is at $(x_client_origin "$xid"), not $1 $2"
    [ "$(x_size "$xid")" = "239 485" ] || fail "$3: on the screen the menu is $(x_size "$xid")"
}
expect_status_0() { # WHAT
    wait_for_program
    [ "$program_status" = 0 ] || fail "$1 ended the program with status $program_status"
}

step "a first start with the game beside the program opens the menu centred"
forget_setting
game='C:\Games\q2'
install_game "$game" zyldm3.dm2
install_program "$game"
start_program "$game"
open_menu
# Centred at its creation size, 3600 x 7305 twips (240 x 487.5 pixels), on 1024 x 768 at 96 DPI:
# left (15360 - 3600) / 2 = 5880 twips = 392 pixels, top (11520 - 7305) / 2 = 2107.5 twips = 140.5
# pixels, a half that goes up to 141; then held at 3590 x 7280 twips, 239 x 485 pixels.
expect_menu_at 392 141 "the first start"
line="$(menu_at 392 141)"
[ "$(field title "$line")" = "Vornak Menu" ] || fail "the menu's title is '$(field title "$line")'"
[ "$(field taskbar "$line")" = 1 ] || fail "the menu has no taskbar button: $line"
style=$(($(field style "$line")))
exstyle=$(($(field exstyle "$line")))
# A popup with no frame, caption or size box; a tool window would have no taskbar button.
((style & 0x80000000)) || fail "the menu is no popup window: $line"
((style & 0x00cf0000)) && fail "the menu has a frame or caption buttons: $line"
((exstyle & 0x80)) && fail "the menu is a tool window: $line"
[ "$(field cw "$line")x$(field ch "$line")" = 239x485 ] || fail "the client area is not the whole window: $line"
xid="$(x_window "Vornak Menu")"
x_states "$xid" | grep -q SKIP_TASKBAR && fail "the window manager keeps the menu off the taskbar"
xprop -id "$xid" _NET_WM_NAME | grep -qF '"Vornak Menu"' || fail "the X window's title: $(xprop -id "$xid" _NET_WM_NAME)"
[ "$(stored_game_path)" = 'C:\Games\q2\quake2.exe' ] ||
    fail "the setting holds '$(stored_game_path || true)'"
screenshot menu-first-start

step "a picture whose demo is missing says so and starts nothing"
read -r x y <<<"$(jump_at 1)"
click $(at "$x" "$y")
box="$(inspect windows --class "$message_class" --title "Vornak Menu" --count 1 --children \
    --timeout "$E2E_TIMEOUT")" || fail "no message box for a missing demo: $box"
screenshot menu-missing-demo
message="$(message_box_text "$box")"
[ "$message" = 'File not found : C:\Games\q2\zyl\demos\zyldm1.dm2' ] ||
    fail "the message reads '$message'"
# No icon: a message box shows one in a static picture control (SS_ICON, 3) beside its text.
while read -r item; do
    [ $(($(field style "$item") & 0x1f)) = 3 ] && [ "$(field visible "$item")" = 1 ] &&
        [ "$(field image "$item")" != - ] && fail "the message box shows an icon: $item"
done < <(inspect inside "$(field hwnd "$(head -n 1 <<<"$box")")" | grep '^child .*class=Static ')
# Modal to the menu.
box_line="$(head -n 1 <<<"$box")"
[ "$(field owner "$box_line")" = "$(field hwnd "$menu")" ] || fail "the message box is not the menu's: $box_line"
click_button "$box" OK
no_window_of_class "$message_class" || fail "OK did not close the message box"

step "picture 3 starts the game in its folder with the demo's options"
read -r x y <<<"$(jump_at 3)"
click $(at "$x" "$y")
# The first start is the click on picture 3; had the missing demo started anything, it came first.
expect_demo_started 'C:\Games\q2' zyldm3.dm2

step "a drag by the background and by the title moves the window by the pointer's travel"
read -r bx by <<<"$background_at"
drag $(at "$bx" "$by") 150 -60
expect_menu_at $((392 + 150)) $((141 - 60)) "the drag by the background"
menu_x=$((392 + 150)) menu_y=$((141 - 60))
read -r tx ty <<<"$title_at"
drag $(at "$tx" "$ty") -300 90
expect_menu_at $((menu_x - 300)) $((menu_y + 90)) "the drag by the title"
menu_x=$((menu_x - 300)) menu_y=$((menu_y + 90))

step "a press on a picture drags nothing and, released elsewhere, starts nothing"
read -r x y <<<"$(jump_at 3)"
drag $(at "$x" "$y") 200 150
# What does not happen cannot be waited for; what comes after it can. Input is handled in order:
# once a drag by the background has shown, the press on the picture has been handled, and the window
# must stand exactly where that drag alone puts it.
drag $(at "$bx" "$by") 40 30
expect_menu_at $((menu_x + 40)) $((menu_y + 30)) "a press on a picture and then a drag by the background"
menu_x=$((menu_x + 40)) menu_y=$((menu_y + 30))
# And the next click's start is the second, not the third.
read -r x y <<<"$(jump_at 3)"
click $(at "$x" "$y")
wait_for_game_starts 2
[ "$(game_starts)" = 2 ] || fail "the game was started $(game_starts) times, not twice"

step "the minimise picture minimises; a restore brings the menu back at its place and size"
read -r x y <<<"$minimise_at"
click $(at "$x" "$y")
# Seen on the screen: the window manager holds it iconic and it is gone from the screen. (Windows
# itself reports it minimised as well; Wine, for a window without a minimise box, hands the
# minimising to the window manager alone and goes on calling it restored.)
menu_minimised() {
    xprop -id "$xid" WM_STATE | grep -q 'window state: Iconic' &&
        xwininfo -id "$xid" | grep -q 'Map State: IsUnMapped'
}
wait_until "$E2E_TIMEOUT" menu_minimised ||
    fail "the menu did not minimise: $(xprop -id "$xid" WM_STATE _NET_WM_STATE)"
# What a taskbar button does: ask the window manager to activate the window.
xdotool windowactivate "$xid" 2>/dev/null || true
menu_viewable() { xwininfo -id "$xid" | grep -q 'Map State: IsViewable'; }
wait_until "$E2E_TIMEOUT" menu_viewable || fail "the menu did not come back on the screen"
expect_menu_at "$menu_x" "$menu_y" "the restore"
screenshot menu-restored

step "the exit picture ends the program with status 0"
read -r x y <<<"$exit_at"
click $(at "$x" "$y")
expect_status_0 "the exit picture"
no_window_of_class "$menu_class" || fail "the menu is still shown"
[ "$(game_starts)" = 2 ] || fail "the game was started $(game_starts) times"

step "from a game folder with blanks, beside a decoy C:\\program.exe, the game itself starts"
forget_setting
rm -f "$game_log"
game='C:\Program Files\Quake II'
install_game "$game" zyldm3.dm2
install_program "$game"
cp "$E2E_TOOLS/quake2.exe" "$(unix_path 'C:\program.exe')"
start_program "$game"
open_menu
expect_menu_at 392 141 "the start from a folder with blanks"
[ "$(stored_game_path)" = 'C:\Program Files\Quake II\quake2.exe' ] ||
    fail "the setting holds '$(stored_game_path || true)'"
read -r x y <<<"$(jump_at 3)"
click $(at "$x" "$y")
expect_demo_started 'C:\Program Files\Quake II' zyldm3.dm2

step "the close picture ends the program with status 0"
read -r x y <<<"$close_at"
click $(at "$x" "$y")
expect_status_0 "the close picture"
no_window_of_class "$menu_class" || fail "the menu is still shown"
[ "$(game_starts)" = 1 ] || fail "the game was started $(game_starts) times"
rm -f "$(unix_path 'C:\program.exe')"
echo "PASS"
