#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's command-line options under Wine. A program of the GUI subsystem has no
# console: --version, --help and a refused argument each show their text in a message box titled
# "Vornak Menu" with one OK button, open no window of the program's own, and end the program once
# the box is answered, with status 0, 0 and 2.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# No game anywhere: a program that ignored its argument would open the locate-game dialog.
forget_setting
install_program 'C:\Vornak'

shots=0
check_option() { # NAME STATUS TEXT ARGUMENT...
    local name="$1" expected_status="$2" expected_text="$3"
    shift 3
    step "$name"
    start_program 'C:\Vornak' "$@"
    local box message
    box="$(inspect windows --class "$message_class" --title "Vornak Menu" --count 1 --children \
        --timeout "$E2E_TIMEOUT")" || fail "$name: no message box: $box"
    message="$(message_box_text "$box")"
    [ "$message" = "$expected_text" ] || fail "$name: the box reads '$message'"
    inspect windows --class "$menu_class" --count 0 --timeout 0 >/dev/null ||
        fail "$name: the menu opened"
    inspect windows --class "$dialog_class" --count 0 --timeout 0 >/dev/null ||
        fail "$name: the locate-game dialog opened"
    shots=$((shots + 1))
    screenshot "options-$shots"
    click_button "$box" OK
    wait_for_program
    [ "$program_status" = "$expected_status" ] ||
        fail "$name: exit status $program_status, not $expected_status"
    [ "$(stored_game_path || true)" = "" ] || fail "$name: a game path was stored"
}

# The box shows line breaks as the inspector writes them, "\n".
check_option "--version shows the version" 0 'Vornak Menu 1.0.0' --version
usage='Usage: vornak-menu [--help | --version]\nA menu that plays the zyl demos of Quake II.\n\n'
usage+='  --help     show this help and exit\n  --version  show the version and exit'
check_option "--help shows the usage" 0 "$usage" --help
check_option "an unknown option is refused" 2 \
    "vornak-menu: unknown option '--fullscreen' (see vornak-menu --help)" --fullscreen
check_option "a non-ASCII argument is quoted as typed" 2 \
    "vornak-menu: unexpected argument 'Käse ünd' (see vornak-menu --help)" 'Käse ünd'
