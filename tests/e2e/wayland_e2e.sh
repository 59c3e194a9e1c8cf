#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under a real Wayland compositor, sway, driven through a virtual pointer and
# keyboard: the menu floats at its own size, starts a demo, reports a missing one, is dragged by its
# background and its title line but not by a picture, and ends from its exit picture; a start that
# finds no game asks for it.
#   wayland_e2e.sh PROGRAM RECORDER
# Exits 77 (skipped) when sway, wayvnc or python3 is missing.
source "$(dirname "$0")/lib.sh"
program="$1"
recorder="$2"
for tool in sway swaymsg wayvnc python3 setpriv; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

game="$E2E_TEMP/quake 2"
mkdir -p "$game/zyl/demos"
cp "$program" "$game/vornak-menu"
cp "$recorder" "$game/quake2"
echo demo >"$game/zyl/demos/zyldm3.dm2"
export VORNAK_RECORD="$E2E_TEMP/record.txt"

e2e_start_sway

# The first window of the program once it has this size, as "X Y W H FLOATING".
window_of_size() { # WIDTH HEIGHT
    e2e_sway_windows "Vornak Menu" | awk -v w="$1" -v h="$2" '$3 == w && $4 == h' | head -n 1 | grep .
}
window_count() { e2e_sway_windows "Vornak Menu" | wc -l; }
count_is() { [ "$(window_count)" -eq "$1" ]; }
at() { [ "$(e2e_sway_windows "Vornak Menu" | head -n 1)" = "$1" ]; }
click() { # X Y
    e2e_input move "$1" "$2"
    e2e_input press
    e2e_input release
}
# A press, then the pointer's travel in two steps once the press has been answered, then the release.
# A press on the background or the title hands the move over to sway; the travel waits for that
# request, as sway moves the window only with motion that comes after it.
drag() { # FROM-X FROM-Y BY-X BY-Y HANDED-OVER(yes|no)
    local before
    before="$(e2e_sway_moves)"
    e2e_input move "$1" "$2"
    e2e_input press
    if [ "$5" = yes ]; then
        moved_on() { [ "$(e2e_sway_moves)" -gt "$before" ]; }
        e2e_wait_for moved_on || fail "sway was not asked to move the menu"
    fi
    e2e_input move $(($1 + $3 / 2)) $(($2 + $4 / 2))
    e2e_input move $(($1 + $3)) $(($2 + $4))
    e2e_input release
}

echo "== the menu floats on its own at its held size"
"$game/vornak-menu" >"$E2E_TEMP/menu.log" 2>&1 &
menu_pid=$!
E2E_PIDS+=("$menu_pid")
e2e_wait_for window_of_size 239 485 || fail "no 239x485 menu: $(e2e_sway_windows "Vornak Menu")"
read -r x y width height layout <<<"$(window_of_size 239 485)"
echo "sway put the menu at $x,$y ($layout)"
[ "$layout" = floating ] || fail "the menu is $layout, not floating"
count_is 1 || fail "more than the menu opened: $(e2e_sway_windows "Vornak Menu")"
grep -q "Game%20Path=$game/quake2" "$XDG_CONFIG_HOME/Vornak Menu.ini" || fail "setting not written"

echo "== picture 3 starts the game in its folder"
click $((x + 120)) $((y + 130))
expect_demo_started "$game" zyldm3.dm2

echo "== a missing demo is reported, and Enter closes the message"
click $((x + 120)) $((y + 50)) # picture 1: zyldm1.dm2 is not there
e2e_wait_for count_is 2 || fail "no message box for a missing demo"
e2e_input key Return
e2e_wait_for count_is 1 || fail "Enter did not close the message box"

echo "== drags by the background and by the title line follow the pointer"
drag $((x + 20)) $((y + 300)) 150 -60 yes
e2e_wait_for at "$((x + 150)) $((y - 60)) 239 485 floating" ||
    fail "background drag left the menu at $(e2e_sway_windows "Vornak Menu")"
x2=$((x + 150)) y2=$((y - 60))
drag $((x2 + 60)) $((y2 + 22)) -300 90 yes
e2e_wait_for at "$((x2 - 300)) $((y2 + 90)) 239 485 floating" ||
    fail "title drag left the menu at $(e2e_sway_windows "Vornak Menu")"
x3=$((x2 - 300)) y3=$((y2 + 90))

echo "== a press on a picture and a move drag nothing"
rm -f "$VORNAK_RECORD"
moves="$(e2e_sway_moves)"
drag $((x3 + 120)) $((y3 + 200)) 200 200 no
# What does not happen cannot be waited for; a press on the background that follows is answered
# after it, so once that answer is in, a move request from the picture would be in as well.
drag $((x3 + 20)) $((y3 + 300)) 0 0 yes
[ "$(e2e_sway_moves)" -eq $((moves + 1)) ] || fail "a press on a picture asked sway for a move"
at "$x3 $y3 239 485 floating" || fail "the menu moved to $(e2e_sway_windows "Vornak Menu")"
[ ! -e "$VORNAK_RECORD" ] || fail "a press dragged off a picture launched a demo"
grim "$E2E_TEMP/screen.png" 2>/dev/null && cp "$E2E_TEMP/screen.png" "${E2E_SCREENSHOT:-/dev/null}" || true

echo "== the exit picture ends the program"
click $((x3 + 120)) $((y3 + 438))
ended() { ! kill -0 "$menu_pid" 2>/dev/null; }
e2e_wait_for ended || fail "the exit picture did not end the program"
wait "$menu_pid" || fail "the program ended with status $?"

echo "== a start that finds no game asks for it, and the answer opens the menu"
mkdir -p "$E2E_TEMP/program" "$E2E_TEMP/game dir" "$E2E_TEMP/fresh"
cp "$program" "$E2E_TEMP/program/vornak-menu"
printf '#!/bin/sh\n' >"$E2E_TEMP/game dir/quake2"
chmod +x "$E2E_TEMP/game dir/quake2"
XDG_CONFIG_HOME="$E2E_TEMP/fresh" "$E2E_TEMP/program/vornak-menu" >>"$E2E_TEMP/menu.log" 2>&1 &
app=$!
E2E_PIDS+=("$app")
if [ -e /usr/local/games/quake2/quake2 ]; then
    echo "(skipped: a game is installed at the default path)"
else
    e2e_wait_for window_of_size 370 92 || fail "no dialog: $(e2e_sway_windows "Vornak Menu")"
    read -r dx dy _ _ dlayout <<<"$(window_of_size 370 92)"
    echo "sway put the dialog at $dx,$dy ($dlayout)"
    click $((dx + 180)) $((dy + 81)) # into the entry
    e2e_input type "$E2E_TEMP/game dir"
    e2e_input key Return
    e2e_wait_for window_of_size 239 485 || fail "the menu did not open: $(e2e_sway_windows "Vornak Menu")"
    count_is 1 || fail "the dialog is still shown beside the menu"
    grep -qxF "Game%20Path=$E2E_TEMP/game dir/quake2" "$E2E_TEMP/fresh/Vornak Menu.ini" ||
        fail "the path was not stored: $(cat "$E2E_TEMP/fresh/Vornak Menu.ini" 2>&1)"
fi
kill "$app"
wait "$app" 2>/dev/null || true
echo "PASS"
