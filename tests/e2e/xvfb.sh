# Sourced by every script that needs a private X server: the end-to-end tests, on Linux and under
# Wine, and the start-up benchmark.

# Starts Xvfb, 1024 x 768, on a display number it picks itself (so that servers started side by
# side never race for one), waits for it and points DISPLAY at it; XVFB_PID is its process.
# -noreset: a server whose last client has gone resets and refuses the connections that arrive
# meanwhile, so a program started just then would find no display.
vornak_start_xvfb() { # FOLDER for the display number and the server's log
    local folder="$1"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$folder/display" \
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
