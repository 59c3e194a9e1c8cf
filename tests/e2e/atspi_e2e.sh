#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program as a screen reader meets it: under Xvfb, with a private session bus and the
# AT-SPI bus on it, atspi_check.py (pyatspi, the system's Python) reads both windows, presses
# their buttons and the link, and fills in the dialog's entry.
#   atspi_e2e.sh PROGRAM RECORDER WEB-PAGE
# Exits 77 (skipped) when D-Bus, the AT-SPI bus launcher or pyatspi is missing.
source "$(dirname "$0")/lib.sh"
program="$1"
recorder="$2"
web_page="$3"
check="$(dirname "$0")/atspi_check.py"
for tool in dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIPPED: no pyatspi"; exit 77; }

# A game folder with the program, the stand-in game and one demo of nine; a stand-in page opener
# first on the PATH.
game="$E2E_TEMP/quake 2"
mkdir -p "$game/zyl/demos" "$E2E_TEMP/bin"
cp "$program" "$game/vornak-menu"
cp "$recorder" "$game/quake2"
echo demo >"$game/zyl/demos/zyldm3.dm2"
export VORNAK_RECORD="$E2E_TEMP/record.txt"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s.partial" && mv "%s.partial" "%s"\n' \
    "$E2E_TEMP/opened" "$E2E_TEMP/opened" "$E2E_TEMP/opened" >"$E2E_TEMP/bin/xdg-open"
chmod +x "$E2E_TEMP/bin/xdg-open"
export PATH="$E2E_TEMP/bin:$PATH"

e2e_start_x
e2e_start_wm
e2e_start_accessibility

/usr/bin/python3 "$check" menu "$game/vornak-menu" "$VORNAK_RECORD" "$E2E_TEMP/opened" "$web_page" ||
    fail "the menu to a screen reader"

if [ -e /usr/local/games/quake2/quake2 ]; then
    echo "(the dialog skipped: a game is installed at the default path)"
else
    mkdir -p "$E2E_TEMP/program" "$E2E_TEMP/game dir" "$E2E_TEMP/fresh"
    cp "$program" "$E2E_TEMP/program/vornak-menu"
    printf '#!/bin/sh\n' >"$E2E_TEMP/game dir/quake2"
    chmod +x "$E2E_TEMP/game dir/quake2"
    XDG_CONFIG_HOME="$E2E_TEMP/fresh" /usr/bin/python3 "$check" dialog \
        "$E2E_TEMP/program/vornak-menu" "$E2E_TEMP/game dir" "$E2E_TEMP/fresh/Vornak Menu.ini" ||
        fail "the dialog to a screen reader"
fi
echo "PASS"
