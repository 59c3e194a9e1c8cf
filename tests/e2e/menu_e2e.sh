#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real X server: it finds the game beside itself, opens the menu centred,
# tells the window manager its size is fixed, starts a demo, is dragged by its background and its
# title line but not by a picture, and ends from its exit picture.
#   menu_e2e.sh PROGRAM RECORDER
source "$(dirname "$0")/lib.sh"
program="$1"
recorder="$2"

# A game folder holding the program, a stand-in game that records how it was started, and a demo.
game="$E2E_TEMP/quake 2"
mkdir -p "$game/zyl/demos"
cp "$program" "$game/vornak-menu"
cp "$recorder" "$game/quake2"
echo demo >"$game/zyl/demos/zyldm3.dm2"
export VORNAK_RECORD="$E2E_TEMP/record.txt"

e2e_start_x
# A window manager, so that there is one to offer (or not offer) resizing the menu.
e2e_start_wm
"$game/vornak-menu" >"$E2E_TEMP/menu.log" 2>&1 &
menu_pid=$!
E2E_PIDS+=("$menu_pid")
e2e_wait_for e2e_window "Vornak Menu" || fail "the menu did not open"
window="$(e2e_window "Vornak Menu")"

# "X Y W H" once it equals the expected text, or whatever it is after about five seconds: the X
# server carries out moves and resizes a moment after the program asks.
settled_geometry() { # window expected
    for _ in $(seq 100); do
        [ "$(e2e_geometry "$1")" = "$2" ] && break
        sleep 0.05
    done
    e2e_geometry "$1"
}

# The first focus holds the size; the centring was done at the creation size, 240 x 487.
read -r x y width height <<<"$(settled_geometry "$window" "392 141 239 485")"
echo "menu at $x,$y size ${width}x$height"
[ "$width" -eq 239 ] && [ "$height" -eq 485 ] || fail "menu size ${width}x$height, not 239x485"
# Centred at its creation size, 240 x 487 pixels, on 1024 x 768.
[ "$x" -eq 392 ] && [ "$y" -eq 141 ] || fail "menu not centred: $x,$y"
# The size is the program's alone: the window manager offers no resize, maximise or full screen.
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
grep -q 'program specified minimum size: 239 by 485' <<<"$hints" || fail "minimum size: $hints"
grep -q 'program specified maximum size: 239 by 485' <<<"$hints" || fail "maximum size: $hints"
actions="$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
echo "$actions"
grep -q _NET_WM_ACTION_MOVE <<<"$actions" || fail "no allowed actions reported: $actions"
! grep -qE '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|FULLSCREEN)' <<<"$actions" ||
    fail "the window manager offers to change the size: $actions"
grep -q "Game%20Path=$game/quake2" "$XDG_CONFIG_HOME/Vornak Menu.ini" ||
    fail "setting not written: $(cat "$XDG_CONFIG_HOME/Vornak Menu.ini" 2>&1)"

# A click on the third demo picture starts the game in its folder with the demo's options.
xdotool mousemove $((x + 120)) $((y + 130)) click 1
expect_demo_started "$game" zyldm3.dm2

drag() { # from-x from-y by-x by-y
    xdotool mousemove "$1" "$2" mousedown 1
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
    xdotool mousemove $(($1 + $3)) $(($2 + $4)) mouseup 1
}

# By the background, left of the pictures.
drag $((x + 20)) $((y + 300)) 150 -60
read -r x2 y2 _ _ <<<"$(settled_geometry "$window" "$((x + 150)) $((y - 60)) 239 485")"
[ "$x2" -eq $((x + 150)) ] && [ "$y2" -eq $((y - 60)) ] ||
    fail "background drag put the window at $x2,$y2, not $((x + 150)),$((y - 60))"

# By the title line.
drag $((x2 + 60)) $((y2 + 22)) -300 90
read -r x3 y3 w3 h3 <<<"$(settled_geometry "$window" "$((x2 - 300)) $((y2 + 90)) 239 485")"
[ "$x3" -eq $((x2 - 300)) ] && [ "$y3" -eq $((y2 + 90)) ] ||
    fail "title drag put the window at $x3,$y3, not $((x2 - 300)),$((y2 + 90))"
[ "$w3" -eq 239 ] && [ "$h3" -eq 485 ] || fail "the drag changed the size to ${w3}x$h3"

# A press on a demo picture and a move drags nothing (the release lands off the picture, so
# nothing is launched either).
rm -f "$VORNAK_RECORD"
drag $((x3 + 120)) $((y3 + 200)) 200 200
sleep 0.5 # what does not happen cannot be waited for; a move would have shown by now
read -r x4 y4 _ _ <<<"$(e2e_geometry "$window")"
[ "$x4" -eq "$x3" ] && [ "$y4" -eq "$y3" ] || fail "a picture dragged the window to $x4,$y4"
[ ! -e "$VORNAK_RECORD" ] || fail "a press dragged off a picture launched a demo"

import -window root "$E2E_TEMP/screen.png" 2>/dev/null && cp "$E2E_TEMP/screen.png" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null || true

# The exit picture ends the program.
xdotool mousemove $((x4 + 120)) $((y4 + 438)) click 1
for _ in $(seq 100); do kill -0 "$menu_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$menu_pid" 2>/dev/null && fail "the exit picture did not end the program"
wait "$menu_pid" || fail "the program ended with status $?"
echo "PASS"
