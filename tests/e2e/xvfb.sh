# SPDX-License-Identifier: MIT
# Sourced by every script that needs a private X server, and some a window manager on it: the
# end-to-end tests, on Linux and under Wine, and the start-up benchmark.

# Starts Xvfb, 1024 x 768 unless told, on a display number it picks itself (so that servers started
# side by side never race for one), waits for it and points DISPLAY at it; XVFB_PID is its process.
# -noreset: a server whose last client has gone resets and refuses the connections that arrive
# meanwhile, so a program started just then would find no display.
vornak_start_xvfb() { # FOLDER for the display number and the server's log, [WIDTHxHEIGHT]
    local folder="$1" size="${2:-1024x768}"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 400); do
        [ -s "$folder/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$folder/display" ]; then
        echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$(tr -d '[:space:]' <"$folder/display")"
}

# Starts the small window manager jwm on DISPLAY and waits up to 30 s until it manages the screen;
# JWM_PID is its process. A plain title bar whose buttons sit at its right end, one title-bar
# height wide each, and the focus given by a click.
vornak_start_jwm() { # FOLDER for its configuration and log
    local folder="$1"
    cat >"$folder/jwmrc" <<'JWMRC'
<?xml version="1.0"?>
<JWM>
    <WindowStyle>
        <Font>DejaVu Sans-9</Font>
        <Active><Foreground>white</Foreground><Background>#2f5f9f</Background></Active>
        <Foreground>black</Foreground><Background>#c0c0c0</Background>
    </WindowStyle>
    <FocusModel>click</FocusModel>
</JWM>
JWMRC
    jwm -f "$folder/jwmrc" >"$folder/jwm.log" 2>&1 &
    JWM_PID=$!
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "jwm did not start: $(cat "$folder/jwm.log")" >&2
    return 1
}

# Where two screenshots of the menu differ, cropped to the window at X Y: "WxH+X+Y" from the
# window's corner and the number of pixels that differ, or "none 0". The focus mark of the second
# demo picture, and nothing else, is "130x25+56+81" and some 150 pixels: every other pixel of its
# lines, on the picture's black margin.
vornak_menu_difference() { # FOLDER BEFORE.png AFTER.png X Y, FOLDER for the scratch files
    local folder="$1" crop="239x485+$4+$5" box count
    shift
    convert "$1" -crop "$crop" +repage "$folder/difference-a.png" &&
        convert "$2" -crop "$crop" +repage "$folder/difference-b.png" ||
        { echo "unreadable 0"; return 0; }
    count="$(compare -metric AE "$folder/difference-a.png" "$folder/difference-b.png" null: 2>&1)" ||
        true
    if [ "$count" = 0 ]; then
        echo "none 0"
        return 0
    fi
    box="$(convert "$folder/difference-a.png" "$folder/difference-b.png" -compose difference \
        -composite -threshold 0 -trim -format '%wx%h%X%Y' info:)"
    echo "$box $count"
}
