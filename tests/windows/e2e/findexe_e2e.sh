#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The locate-game dialog as a user meets it: with no game anywhere it opens, a tool window without a
# taskbar button, and nothing is stored; a wrong entry is answered with its text; the game's folder
# typed in and Enter open the menu and store the path; Cancel and the close box end the program and
# leave a stored setting as it was.
source "$(dirname "$0")/lib.sh"

# The default place must be empty, or start-up would find the game there.
rm -rf "$(unix_path 'C:\quake2')"
program='C:\Menu alone'
install_program "$program"
game='C:\Games\Quake Two'
install_game "$game" zyldm3.dm2

dialog=""
dialog_xid=""
# Waits for the dialog; its X window is the visible one of that title which is no menu.
open_dialog() {
    dialog="$(window_of_class "$dialog_class")"
    dialog_xid="$(x_window "Vornak Menu")"
    [ -n "$dialog_xid" ] || fail "no X window for the dialog"
}
# A control of the dialog by its text, read inside the program.
control() { # TEXT-OR-CLASS
    inspect inside "$(field hwnd "$dialog")" | grep -E "^child .*$1" | head -n 1
}
click_control() { # LINE of a child: a click in its middle
    local line="$1"
    click $(($(field cx "$dialog") + $(field x "$line") + $(field w "$line") / 2)) \
        $(($(field cy "$dialog") + $(field y "$line") + $(field h "$line") / 2))
}
# The message box's text, once it is there; it is then closed with its OK button.
answer() {
    local box message
    box="$(inspect windows --class "$message_class" --title "Vornak Menu" --count 1 --children \
        --timeout "$E2E_TIMEOUT")" || fail "no message box: $box"
    message="$(message_box_text "$box")"
    click_button "$box" OK
    no_window_of_class "$message_class" || fail "OK did not close the message box"
    printf '%s\n' "$message"
}
# Keys reach the entry once the window manager has made the dialog the active window and the
# program has put its focus on the entry.
entry_has_keys() {
    local entry
    entry="$(control 'class=Edit')"
    x_active "$dialog_xid" &&
        inspect inside "$(field hwnd "$dialog")" | grep -q "^process .* focus=$(field hwnd "$entry") "
}
type_entry() { # TEXT: into the entry, replacing what it holds
    click_control "$(control 'class=Edit')"
    wait_until "$E2E_TIMEOUT" entry_has_keys || fail "a click into the entry did not give it the keys"
    xdotool key End shift+Home Delete
    xdotool type --delay 5 "$1"
}
expect_status_0() {
    wait_for_program
    [ "$program_status" = 0 ] || fail "$1 ended the program with status $program_status"
}

step "with no game anywhere the dialog opens, a tool window, and nothing is stored"
forget_setting
start_program "$program"
open_dialog
[ "$(field title "$dialog")" = "Vornak Menu" ] || fail "the dialog's title: $dialog"
[ "$(field cw "$dialog")x$(field ch "$dialog")" = 370x92 ] ||
    fail "the dialog's client area is $(field cw "$dialog")x$(field ch "$dialog"), not 370x92"
exstyle=$(($(field exstyle "$dialog")))
((exstyle & 0x80)) || fail "the dialog is no tool window: $dialog"
((exstyle & 0x40000)) && fail "the dialog asks for a taskbar button: $dialog"
[ "$(field taskbar "$dialog")" = 0 ] || fail "the dialog has a taskbar button: $dialog"
x_states "$dialog_xid" | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the window manager shows the dialog on the taskbar: $(x_states "$dialog_xid")"
style=$(($(field style "$dialog")))
# A caption with its system menu (the close box), no minimise, maximise or size box.
((style & 0x00c00000)) && ((style & 0x00080000)) || fail "the dialog has no caption or close box: $dialog"
((style & 0x00070000)) && fail "the dialog has more than a close box: $dialog"
# Centred by its outer size, whatever the frame measures: (1024 - w) / 2 and (768 - h) / 2, a half
# going up.
w=$(field w "$dialog") h=$(field h "$dialog")
[ "$(field x "$dialog"),$(field y "$dialog")" = "$(((1024 - w + 1) / 2)),$(((768 - h + 1) / 2))" ] ||
    fail "the dialog is at $(field x "$dialog"),$(field y "$dialog") for an outer size of ${w}x$h"
inside="$(inspect inside "$(field hwnd "$dialog")")"
grep -q '^icon big=- small=- ' <<<"$inside" || fail "the dialog carries an icon: $(grep '^icon' <<<"$inside")"
stored_game_path >/dev/null && fail "a setting was written: $(stored_game_path)"
screenshot findexe-open

step "the focus is on OK; Esc presses nothing, Enter presses OK with the empty entry"
dialog_active() {
    x_active "$dialog_xid" &&
        inspect inside "$(field hwnd "$dialog")" | grep -q "^process .* active=$(field hwnd "$dialog") "
}
wait_until "$E2E_TIMEOUT" dialog_active || fail "the dialog did not become the active window"
focus="$(field focus "$(inspect inside "$(field hwnd "$dialog")" | grep '^process ')")"
[ "$focus" = "$(field hwnd "$(control 'text=&OK$')")" ] || fail "the focus is on $focus, not on OK"
# Had Esc closed the dialog, the Enter after it would find nothing to press.
xdotool key Escape Return
text="$(answer)"
[ "$text" = 'Cannot find the file : ' ] || fail "Enter on the empty entry: the message reads '$text'"
inspect windows --class "$dialog_class" --count 1 >/dev/null || fail "the dialog went away"

step "a wrong entry gives \"Cannot find the file : \" and the entry"
type_entry 'C:\nowhere'
xdotool key Return
text="$(answer)"
[ "$text" = 'Cannot find the file : C:\nowhere' ] || fail "the message reads '$text'"
inspect windows --class "$dialog_class" --count 1 >/dev/null || fail "the dialog went away"
stored_game_path >/dev/null && fail "a wrong entry was stored: $(stored_game_path)"

step "once the message box is closed, the dialog is active again with the focus on the entry"
# Checked inside the program, with no click: the box gives the activation back to its owner and
# the dialog puts the focus back where it was. Whether typing then reaches the entry is up to the
# window manager, which must hand the X focus back: jwm does not when the box goes away, and the
# X11 driver of Wine 8 has no way to ask it to.
entry_focused_in_active_dialog() {
    local process entry
    process="$(inspect inside "$(field hwnd "$dialog")" | grep '^process ')"
    entry="$(control 'class=Edit')"
    [ "$(field active "$process")" = "$(field hwnd "$dialog")" ] &&
        [ "$(field focus "$process")" = "$(field hwnd "$entry")" ]
}
wait_until "$E2E_TIMEOUT" entry_focused_in_active_dialog ||
    fail "after the message box: $(inspect inside "$(field hwnd "$dialog")" | grep '^process '), entry $(field hwnd "$(control 'class=Edit')")"

step "the game's folder typed in and Enter open the menu and store the path"
type_entry "$game"
xdotool key Return
window_of_class "$menu_class" >/dev/null
no_window_of_class "$dialog_class" || fail "the dialog is still shown beside the menu"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
[ "$(stored_game_path)" = 'C:\Games\Quake Two\quake2.exe' ] ||
    fail "the setting holds '$(stored_game_path || true)'"
screenshot findexe-menu
stop_program

# A stale setting makes start-up ask again; neither way out may touch it.
for way in cancel close-box; do
    step "$way after a wrong entry ends the program with status 0 and leaves the setting"
    store_setting 'C:\gone\quake2.exe'
    start_program "$program"
    open_dialog
    type_entry 'C:\also nowhere'
    xdotool key Return
    text="$(answer)"
    [ "$text" = 'Cannot find the file : C:\also nowhere' ] || fail "the message reads '$text'"
    case "$way" in
    cancel) click_control "$(control 'text=Cancel$')" ;;
    close-box)
        # The close box of its caption (a tool window's caption is Wine's own, not the window
        # manager's): where the window answers the mouse with HTCLOSE, 20.
        box="$(inspect hit "$(field hwnd "$dialog")" 20)" || fail "the dialog has no close box"
        click "$(field x "$box")" "$(field y "$box")"
        ;;
    esac
    expect_status_0 "$way"
    [ "$(stored_game_path)" = 'C:\gone\quake2.exe' ] ||
        fail "$way changed the setting to '$(stored_game_path || true)'"
done
echo "PASS"
