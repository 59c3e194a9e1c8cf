#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a virtual X display with a small window manager: a start that finds no game
# asks for it, the answer is kept for the next start, and Cancel and the close box leave the stored
# setting as it was.
#
# Usage: findexe_e2e.sh PROGRAM [SCREENSHOT]
# Exits 77 (skipped) when the machine cannot run it as intended.
source "$(dirname "$0")/lib.sh"
program="$1"
screenshot="${2:-}"

skip() {
    echo "SKIPPED: $*"
    exit 77
}
# Start-up looks there when nothing is stored; a real game would be found and no dialog shown.
default_game=/usr/local/games/quake2/quake2
[ -e "$default_game" ] && skip "$default_game exists on this machine"
for tool in Xvfb jwm xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
done
work="$E2E_TEMP"

e2e_start_x
# A window manager, for the dialog's frame and its close box.
e2e_start_wm

# The program alone in a folder of its own, so that no game lies beside it.
mkdir -p "$work/program" "$work/game dir"
cp "$program" "$work/program/vornak-menu"
printf '#!/bin/sh\n' >"$work/game dir/quake2"
chmod +x "$work/game dir/quake2"

app=""
start_program() { # CONFIG_HOME
    XDG_CONFIG_HOME="$1" "$work/program/vornak-menu" >>"$work/program.log" 2>&1 &
    app=$!
    E2E_PIDS+=("$app")
}
start_program_in() { # FOLDER CONFIG_HOME: started with FOLDER as its current folder
    pushd "$1" >/dev/null
    start_program "$2"
    popd >/dev/null
}
windows() { xdotool search --onlyvisible --name '^Vornak Menu$' 2>/dev/null || true; }
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# Waits up to five seconds for a visible window of the program with that client size.
wait_for_window() { # SIZE...
    for _ in $(seq 50); do
        for id in $(windows); do
            local size
            size="$(size_of "$id" 2>/dev/null)" || continue
            for wanted in "$@"; do
                [ "$size" = "$wanted" ] && { echo "$id"; return 0; }
            done
        done
        sleep 0.1
    done
    return 1
}
wait_for_window_count() { # COUNT
    for _ in $(seq 50); do
        [ "$(windows | wc -l)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
wait_for_exit() { # exit status of the program, or failure after five seconds
    for _ in $(seq 50); do
        kill -0 "$app" 2>/dev/null || { wait "$app"; return $?; }
        sleep 0.1
    done
    fail "the program is still running"
}
stop_program() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
# Client position and size, and the frame extents the window manager reports (left right top
# bottom).
client_left() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print $4}'; }
client_top() { xwininfo -id "$1" | awk '/Absolute upper-left Y:/ {print $4}'; }
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
click_at() { # ID X Y, X and Y from the client area's corner (negative: on the frame)
    xdotool mousemove $(($(client_left "$1") + $2)) $(($(client_top "$1") + $3)) click 1
}
settings() { cat "$1/Vornak Menu.ini" 2>/dev/null || echo "(no settings file)"; }

dialog_size=370x92
menu_sizes=(240x487 239x485) # as created, and as held from its first activation

echo "== a start that finds no game asks for it and stores nothing"
fresh="$work/config-fresh"
mkdir -p "$fresh"
start_program "$fresh"
dialog="$(wait_for_window "$dialog_size")" || fail "the locate-game dialog did not appear"
[ ! -e "$fresh/Vornak Menu.ini" ] || fail "a setting was written: $(settings "$fresh")"

echo "== the dialog's window"
props="$(xprop -id "$dialog")"
grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY' <<<"$props" ||
    fail "not a tool window: $(grep WINDOW_TYPE <<<"$props")"
! grep -q '^_NET_WM_ICON(' <<<"$props" || fail "the dialog carries an icon"
grep -q 'program specified minimum size: 370 by 92' <<<"$props" || fail "the size is not fixed"
grep -q 'program specified maximum size: 370 by 92' <<<"$props" || fail "the size is not fixed"
actions="$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)"
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "no close box: $actions"
! grep -qE '_NET_WM_ACTION_(MAXIMIZE|MINIMIZE|RESIZE)' <<<"$actions" ||
    fail "more than a close box: $actions"
# Centred by its client size, the frame not being known before it is first shown; the frame's
# corner goes where the figures say: (1024 - 370) / 2 and (768 - 92) / 2.
read -r left _ top _ <<<"$(extents "$dialog")"
corner="$(($(client_left "$dialog") - left)),$(($(client_top "$dialog") - top))"
[ "$corner" = "327,338" ] || fail "the frame's corner is at $corner"

echo "== the keyboard reaches it at once: Esc does nothing, Enter presses OK"
is_active() { [ "$(xdotool getactivewindow)" = "$dialog" ]; }
e2e_wait_for is_active || fail "the dialog did not take the focus"
if [ -n "$screenshot" ]; then
    import -window root "$screenshot"
fi
xdotool key Escape
sleep 0.2
[ "$(windows)" = "$dialog" ] || fail "Esc closed the dialog"
xdotool key Return # OK with the entry still empty
wait_for_window_count 2 || fail "Enter did not press OK"
xdotool key Return # the message's OK
wait_for_window_count 1 || fail "the message did not close"
[ "$(windows)" = "$dialog" ] || fail "the dialog went away after an empty entry"

echo "== a wrong entry is answered, a right one opens the menu and is stored"
click_at "$dialog" 180 81 # into the entry
xdotool type --delay 5 "$work/nowhere"
xdotool key Return
wait_for_window_count 2 || fail "no message for a wrong entry"
xdotool key Return
wait_for_window_count 1 || fail "the message did not close"
[ "$(windows)" = "$dialog" ] || fail "the dialog went away after a wrong entry"
[ ! -e "$fresh/Vornak Menu.ini" ] || fail "a wrong entry was stored: $(settings "$fresh")"
click_at "$dialog" 180 81
xdotool key ctrl+a
xdotool type --delay 5 "$work/game dir"
xdotool key Return
wait_for_window "${menu_sizes[@]}" >/dev/null || fail "the menu did not open"
[ "$(windows | wc -l)" -eq 1 ] || fail "the dialog is still shown beside the menu"
kill -0 "$app" 2>/dev/null || fail "the program ended"
grep -qxF "Game%20Path=$work/game dir/quake2" "$fresh/Vornak Menu.ini" ||
    fail "the game path was not stored: $(settings "$fresh")"
stop_program

echo "== the next start uses the stored path without asking"
start_program "$fresh"
wait_for_window "${menu_sizes[@]}" >/dev/null || fail "the menu did not open at the next start"
sleep 0.3
[ "$(windows | wc -l)" -eq 1 ] || fail "something besides the menu opened"
stop_program

echo "== a relative entry is taken from the folder the program was started in, and stored whole"
# A name that looks like an option, too: it reaches no command line, only the presence test.
relative="$work/config-relative"
mkdir -p "$relative" "$work/start/-rf" "$work/elsewhere"
cp "$work/game dir/quake2" "$work/start/-rf/quake2"
start_program_in "$work/start" "$relative"
dialog="$(wait_for_window "$dialog_size")" || fail "the dialog did not appear (relative entry)"
e2e_wait_for is_active || fail "the dialog did not take the focus (relative entry)"
click_at "$dialog" 180 81
xdotool type --delay 5 -- "-rf"
xdotool key Return
wait_for_window "${menu_sizes[@]}" >/dev/null || fail "the menu did not open for a relative entry"
grep -qxF "Game%20Path=$work/start/-rf/quake2" "$relative/Vornak Menu.ini" ||
    fail "the relative entry was not stored whole: $(settings "$relative")"
stop_program
start_program_in "$work/elsewhere" "$relative"
wait_for_window "${menu_sizes[@]}" >/dev/null || fail "started elsewhere, the menu did not open"
stop_program

echo "== a relative stored path is taken from the start folder and stored whole"
printf '[Settings]\nGame%%20Path=-rf/quake2\n' >"$relative/Vornak Menu.ini"
start_program_in "$work/start" "$relative"
wait_for_window "${menu_sizes[@]}" >/dev/null || fail "the menu did not open for a relative setting"
for _ in $(seq 50); do
    grep -qxF "Game%20Path=$work/start/-rf/quake2" "$relative/Vornak Menu.ini" && break
    sleep 0.1
done
grep -qxF "Game%20Path=$work/start/-rf/quake2" "$relative/Vornak Menu.ini" ||
    fail "the relative setting was not stored whole: $(settings "$relative")"
stop_program

# A stale setting makes start-up ask again; neither way out may touch it.
stale="$work/config-stale"
mkdir -p "$stale"
printf '[Settings]\nGame%%20Path=%s\n' "$work/gone/quake2" >"$stale/Vornak Menu.ini"
cp "$stale/Vornak Menu.ini" "$work/stale-before.ini"
close_cases=(cancel close-box)
for way in "${close_cases[@]}"; do
    echo "== $way after a wrong entry ends the program and leaves the setting"
    start_program "$stale"
    dialog="$(wait_for_window "$dialog_size")" || fail "the dialog did not appear ($way)"
    click_at "$dialog" 180 81
    xdotool type --delay 5 "$work/also nowhere"
    xdotool key Return
    wait_for_window_count 2 || fail "no message for a wrong entry ($way)"
    xdotool key Return
    wait_for_window_count 1 || fail "the message did not close ($way)"
    case "$way" in
    cancel) click_at "$dialog" 328 49 ;; # the middle of Cancel
    close-box)
        # The close box is the right-most title-bar button, as wide as the title bar is high.
        read -r left _ top _ <<<"$(extents "$dialog")"
        click_at "$dialog" $(($(size_of "$dialog" | cut -dx -f1) - top / 2)) $((-top / 2))
        ;;
    esac
    status=0
    wait_for_exit || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status ($way)"
    cmp -s "$stale/Vornak Menu.ini" "$work/stale-before.ini" ||
        fail "the setting changed ($way): $(settings "$stale")"
done

echo "every case of the locate-game dialog behaved"
