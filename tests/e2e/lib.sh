# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts: a private X server, a scratch folder, and small waits. Sourced.
set -euo pipefail

E2E_TEMP="$(mktemp -d)"
E2E_PIDS=()

# Ends what this script started and is still running. A process that has ended and been reaped
# may have handed its number on to another program by now (process numbers wrap at 32768 on a
# busy machine), so only a child of this very shell is ended.
e2e_cleanup() {
    local pid stat
    for pid in "${E2E_PIDS[@]}"; do
        read -r stat 2>/dev/null <"/proc/$pid/stat" || continue
        stat="${stat##*) }" # the fields after the name, which may hold blanks and parentheses
        set -- $stat
        [ "${2:-}" = "$$" ] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$E2E_TEMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

e2e_start_x() { # [WIDTHxHEIGHT]
    local started=0
    vornak_start_xvfb "$E2E_TEMP" "$@" || started=$?
    E2E_PIDS+=("$XVFB_PID")
    [ "$started" -eq 0 ] || fail "Xvfb did not start"
}

e2e_start_wm() {
    local started=0
    vornak_start_jwm "$E2E_TEMP" || started=$?
    E2E_PIDS+=("$JWM_PID")
    [ "$started" -eq 0 ] || fail "the window manager did not start"
}

# Runs until the command succeeds or about five seconds pass.
e2e_wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# "X Y", the menu window's corner, once it is shown at its own size (239 x 485) under X11 or under
# sway; fails while it is not.
e2e_menu_corner() { # x11|wayland
    if [ "$1" = x11 ]; then
        local id mx my mw mh
        id="$(e2e_window "Vornak Menu")" && [ -n "$id" ] || return 1
        read -r mx my mw mh <<<"$(e2e_geometry "$id")"
        [ "$mw $mh" = "239 485" ] && echo "$mx $my"
    else
        e2e_sway_windows "Vornak Menu" | awk '$3 == 239 && $4 == 485 {print $1, $2}' | grep .
    fi
}

# Fails unless the stand-in game (the recorder, at VORNAK_RECORD) was started in the game folder
# GAME to play DEMO, with exactly the options the menu gives it.
expect_demo_started() { # GAME DEMO
    e2e_wait_for test -s "$VORNAK_RECORD" || fail "the game was not started"
    local expected
    expected="$(printf 'cwd=%s\narg=%s/quake2\narg=+game\narg=zyl\narg=+demomap\narg=%s' \
        "$1" "$1" "$2")"
    [ "$(cat "$VORNAK_RECORD")" = "$expected" ] || fail "game started as: $(cat "$VORNAK_RECORD")"
}

# The window id of the first visible window with this exact title.
e2e_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# "X Y W H" of a window on the screen.
e2e_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

export QT_QPA_PLATFORM=xcb
export QT_FONT_DPI=96
export QT_ENABLE_HIGHDPI_SCALING=0
export LC_ALL=C
export XDG_CONFIG_HOME="$E2E_TEMP/config"
export XDG_RUNTIME_DIR="$E2E_TEMP/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Starts a private D-Bus session bus and, on it, the AT-SPI bus launcher as a desktop session does,
# with accessibility and the screen reader switched on as a screen reader switches them on. The
# launcher starts the accessibility bus, and that the registry. Exports DBUS_SESSION_BUS_ADDRESS;
# the sockets lie in the scratch folder. Every process goes into E2E_PIDS.
e2e_start_accessibility() {
    dbus-daemon --session --nofork --nopidfile --address="unix:dir=$E2E_TEMP" --print-address=3 \
        3>"$E2E_TEMP/session-bus" >"$E2E_TEMP/dbus.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_wait_for test -s "$E2E_TEMP/session-bus" || fail "no session bus: $(cat "$E2E_TEMP/dbus.log")"
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$E2E_TEMP/session-bus")"
    export DBUS_SESSION_BUS_ADDRESS
    local launcher=/usr/libexec/at-spi-bus-launcher
    "$launcher" --launch-immediately --a11y=1 --screen-reader=1 >"$E2E_TEMP/at-spi.log" 2>&1 &
    E2E_PIDS+=("$!")
    # Asked before the launcher holds its name, the bus would start another launcher itself, from
    # its service file and without the switches above, and that one may win the name: the program
    # would then find accessibility off. So the name is waited for without a call to it.
    has_accessibility_bus() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
    }
    e2e_wait_for has_accessibility_bus || fail "no accessibility bus: $(cat "$E2E_TEMP/at-spi.log")"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:ScreenReaderEnabled |
        grep -q 'boolean true' || fail "the accessibility bus has the screen reader off"
    # The registry is started on the accessibility bus by its first caller; started here, it is
    # up before any program comes, as on a desktop. A start under load can take seconds.
    local a11y_bus
    a11y_bus="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d '[:space:]')"
    has_registry() {
        dbus-send --bus="$a11y_bus" --print-reply --reply-timeout=2000 \
            --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
            org.freedesktop.DBus.Peer.Ping
    }
    for _ in $(seq 15); do has_registry >/dev/null 2>&1 && return 0; done
    fail "no accessibility registry on $a11y_bus: $(cat "$E2E_TEMP/at-spi.log")"
}

# Starts sway headless, 1024 x 768 (or as E2E_SWAY_OUTPUT sets its output: "resolution 2048x1536
# scale 2"), with no input devices of its own, and wayvnc beside it for a virtual pointer and
# keyboard; then starts the VNC client as a co-process. Sets WAYLAND_DISPLAY (the socket's full
# path) and SWAYSOCK. sway will not run as root, so root runs both as nobody, in a runtime folder
# of their own. Every process goes into E2E_PIDS.
e2e_start_sway() {
    local runtime="$E2E_TEMP/sway" as=()
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$E2E_TEMP"
        chown 65534:65534 "$runtime"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    printf '%s\n' "output HEADLESS-1 ${E2E_SWAY_OUTPUT:-resolution 1024x768}" \
        'default_border none' 'xwayland disable' >"$E2E_TEMP/sway.config"
    chmod 644 "$E2E_TEMP/sway.config"
    # WAYLAND_DEBUG lists each request sway handles: the test waits on the line of the menu's move
    # request before moving the pointer, since motion that sway gets before that is not a drag.
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WAYLAND_DEBUG=server \
        "${as[@]}" sway -c "$E2E_TEMP/sway.config" >"$E2E_TEMP/sway.log" 2>&1 &
    E2E_PIDS+=("$!")
    sway_socket() { ls "$runtime"/wayland-[0-9] 2>/dev/null | head -n 1 | grep .; }
    e2e_wait_for sway_socket || fail "sway did not start: $(tail -n 5 "$E2E_TEMP/sway.log")"
    export WAYLAND_DISPLAY="$(sway_socket)"
    SWAYSOCK="$(ls "$runtime"/sway-ipc.*.sock | head -n 1)"
    export SWAYSOCK
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
        WAYLAND_DISPLAY="$(basename "$WAYLAND_DISPLAY")" \
        "${as[@]}" wayvnc -u "$runtime/vnc" >"$E2E_TEMP/wayvnc.log" 2>&1 &
    E2E_PIDS+=("$!")
    has_pointer() { swaymsg -t get_seats | grep -q virtual_pointer; }
    e2e_wait_for has_pointer || fail "wayvnc gave no pointer: $(cat "$E2E_TEMP/wayvnc.log")"
    coproc RFB { exec python3 "$(dirname "${BASH_SOURCE[0]}")/rfb.py" "$runtime/vnc"; }
    E2E_PIDS+=("$RFB_PID")
    unset DISPLAY
    export QT_QPA_PLATFORM=wayland
}

# Sends one command to the VNC client (see rfb.py) and waits until it has been sent.
e2e_input() {
    local reply
    echo "$*" >&"${RFB[1]}"
    read -r reply <&"${RFB[0]}" || fail "the VNC client ended: $*"
}

# "X Y W H FLOATING" of the content of each window with this title, one a line, as sway has it.
e2e_sway_windows() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("pid"):
        rect, inner = node["rect"], node["window_rect"]
        print(rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"],
              "floating" if node["type"] == "floating_con" else "tiled")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

# How many move requests sway has been asked to carry out so far.
e2e_sway_moves() {
    grep -c 'xdg_toplevel@[0-9]*\.move(' "$E2E_TEMP/sway.log" || true
}
