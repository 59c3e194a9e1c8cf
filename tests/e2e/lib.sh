# Shared by the end-to-end scripts: a private X server, a scratch folder, and small waits. Sourced.
set -euo pipefail

E2E_TEMP="$(mktemp -d)"
E2E_PIDS=()

e2e_cleanup() {
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_TEMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb, 1024 x 768, on a display number it picks itself (so tests running side by side
# never race for one), and points DISPLAY at it.
e2e_start_x() {
    local number_file="$E2E_TEMP/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" \
        >"$E2E_TEMP/xvfb.log" 2>&1 &
    E2E_PIDS+=("$!")
    for _ in $(seq 200); do
        [ -s "$number_file" ] && break
        sleep 0.05
    done
    [ -s "$number_file" ] || fail "Xvfb did not start: $(cat "$E2E_TEMP/xvfb.log")"
    export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
}

# Runs until the command succeeds or about five seconds pass.
e2e_wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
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
