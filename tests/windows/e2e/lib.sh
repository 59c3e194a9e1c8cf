# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts that drive the Windows program under Wine. Sourced; run.sh has
# set up the Wine prefix, the X server and the window manager, and exported:
#   WINEPREFIX, DISPLAY   the Wine prefix and X display of this run
#   E2E_PROGRAM           the built vornak-menu.exe
#   E2E_TOOLS             the folder with vornak_inspect.exe, its hook and quake2.exe
#   E2E_WORK              a scratch folder of the run
set -euo pipefail

: "${WINEPREFIX:?run by run.sh}" "${DISPLAY:?run by run.sh}" "${E2E_PROGRAM:?}" "${E2E_TOOLS:?}"
: "${E2E_WORK:?}"

drive_c="$WINEPREFIX/drive_c"
setting_key='HKCU\Software\VB and VBA Program Settings\Vornak Menu\Settings'
menu_class=VornakMenu.frmMain
dialog_class=VornakMenu.frmFindExe
message_class='#32770'

# Wine on a loaded two-core machine can take many seconds for a start; every wait is bounded.
E2E_TIMEOUT="${E2E_TIMEOUT:-60}"

E2E_PROGRAMS=()
e2e_lib_cleanup() {
    for pid in "${E2E_PROGRAMS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap e2e_lib_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

# The Unix path of a path on drive C:, "C:\Games\q2" -> $WINEPREFIX/drive_c/Games/q2.
unix_path() {
    local path="${1#[Cc]:}"
    echo "$drive_c${path//\\//}"
}

inspect() { wine "$E2E_TOOLS/vornak_inspect.exe" "$@"; }

# The value of NAME in a line of the inspector: "name=value" words, the free text ("title", "text",
# "face") running to the end of the line.
field() { # NAME LINE
    local line=" $2"
    local rest="${line#* $1=}"
    [ "$rest" != "$line" ] || return 1
    case "$1" in
    title | text | face) printf '%s\n' "$rest" ;;
    *) printf '%s\n' "${rest%% *}" ;;
    esac
}

# Runs the command until it succeeds, for at most SECONDS.
wait_until() { # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The one visible window of the class, once there is exactly one; fails after the timeout.
window_of_class() { # CLASS
    local lines
    lines="$(inspect windows --class "$1" --count 1 --timeout "$E2E_TIMEOUT")" ||
        fail "no single window of class $1: ${lines:-none}"
    printf '%s\n' "$lines"
}
no_window_of_class() { # CLASS
    inspect windows --class "$1" --count 0 --timeout "$E2E_TIMEOUT" >/dev/null
}

# The window line once FIELD=VALUE holds for it (the X server and Wine carry out a move a moment
# after the program asks); the last line seen when it never does.
window_when() { # HWND-CLASS FIELD VALUE [FIELD VALUE...]
    local class="$1" line deadline=$((SECONDS + E2E_TIMEOUT))
    shift
    while :; do
        line="$(inspect windows --class "$class" 2>/dev/null | head -n 1)" || true
        local all=1 pairs=("$@")
        for ((i = 0; i < ${#pairs[@]}; i += 2)); do
            [ "$(field "${pairs[i]}" "$line" 2>/dev/null)" = "${pairs[i + 1]}" ] || all=0
        done
        if ((all)) || ((SECONDS >= deadline)); then
            printf '%s\n' "$line"
            return 0
        fi
        sleep 0.1
    done
}

# Starts the program of that folder ("C:\..."), from C:\ as its current folder, with the arguments
# given; its Unix pid goes to $program_pid.
program_pid=""
start_program() { # WINDOWS-FOLDER [ARGUMENT...]
    local folder
    folder="$(unix_path "$1")"
    shift
    (cd "$drive_c" && exec wine "$folder/vornak-menu.exe" "$@") >>"$E2E_WORK/program.log" 2>&1 &
    program_pid=$!
    E2E_PROGRAMS+=("$program_pid")
}
# Waits for the program to end and puts its exit status in $program_status; fails when it is still
# running after the timeout. Called as a command, never in $(...): a subshell cannot wait for the
# program, and unless this shell happened to have collected it already, bash answers -1 there.
program_status=""
wait_for_program() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$program_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program is still running"
        sleep 0.1
    done
    program_status=0
    wait "$program_pid" || program_status=$?
}
stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    # A killed program's windows go when the server notices; the next case must not see them.
    no_window_of_class "$menu_class" || true
    no_window_of_class "$dialog_class" || true
}

# Places the program in a folder of drive C: (made when missing).
install_program() { # WINDOWS-FOLDER
    mkdir -p "$(unix_path "$1")"
    cp "$E2E_PROGRAM" "$(unix_path "$1")/vornak-menu.exe"
}
# A game folder: the stand-in game as quake2.exe and the named demos in zyl\demos.
install_game() { # WINDOWS-FOLDER DEMO...
    local folder
    folder="$(unix_path "$1")"
    shift
    mkdir -p "$folder/zyl/demos"
    cp "$E2E_TOOLS/quake2.exe" "$folder/quake2.exe"
    for demo in "$@"; do echo demo >"$folder/zyl/demos/$demo"; done
}

# Every start of the stand-in game adds one line: program, current folder, command line, by tabs.
game_log="$E2E_WORK/game.log"
export VORNAK_GAME_LOG="Z:${game_log//\//\\}"
game_starts() { [ -e "$game_log" ] && wc -l <"$game_log" || echo 0; }
game_start() { sed -n "${1}p" "$game_log"; } # the Nth start's line
wait_for_game_starts() { # COUNT
    has_starts() { [ "$(game_starts)" -ge "$1" ]; }
    wait_until "$E2E_TIMEOUT" has_starts "$1" || fail "the game was not started (${1} starts expected)"
}

# Fails unless the first start of the game in this case was FOLDER\quake2.exe, in FOLDER,
# playing DEMO with exactly the options the menu gives it.
expect_demo_started() { # FOLDER DEMO
    local program folder command_line
    wait_for_game_starts 1
    IFS=$'\t' read -r program folder command_line <<<"$(game_start 1)"
    [ "$program" = "$1\quake2.exe" ] || fail "the program started was $program"
    [ "$folder" = "$1" ] || fail "the game started in $folder"
    [ "$command_line" = "\"$1\quake2.exe\" +game zyl +demomap $2" ] ||
        fail "the game's command line: $command_line"
}

# The stored game path, read from outside as a user would; empty with status 1 when none is stored.
stored_game_path() {
    local out
    out="$(wine reg query "$setting_key" /v "Game Path" 2>/dev/null | tr -d '\r')" || return 1
    local line
    line="$(grep -E '^ +Game Path +REG_SZ' <<<"$out")" || return 1
    sed -E 's/^ +Game Path +REG_SZ +//' <<<"$line"
}
forget_setting() {
    wine reg delete 'HKCU\Software\VB and VBA Program Settings' /f >/dev/null 2>&1 || true
}
store_setting() { # VALUE
    wine reg add "$setting_key" /v "Game Path" /t REG_SZ /d "$1" /f >/dev/null
}

# The visible X window of that title, once the X server shows one; empty after the timeout.
x_window() { # TITLE
    local deadline=$((SECONDS + E2E_TIMEOUT)) id
    while :; do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" || true
        if [ -n "$id" ] || ((SECONDS >= deadline)); then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
}
x_client_origin() { # XID -> "X Y" of its client area on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}
x_size() { # XID -> "W H"
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'
}
x_states() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }
x_at() { [ "$(x_client_origin "$1")" = "$2 $3" ]; } # XID X Y
# The window manager's active window is this one (keys go there).
x_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# The text of a message box (its static control 65535); fails unless the box has that text and one
# visible button, OK.
message_box_text() { # BOX-LINES
    local message buttons
    message="$(grep '^item .* id=65535 ' <<<"$1")" || fail "the message box has no text: $1"
    buttons="$(grep '^item .*class=Button ' <<<"$1" | grep ' visible=1 ')" || true
    [ "$(wc -l <<<"$buttons")" = 1 ] && [ "$(field text "$buttons")" = OK ] ||
        fail "the message box's buttons: ${buttons:-none}"
    field text "$message"
}

# The button of a message box with that text, clicked in its middle as a user would.
click_button() { # BOX-LINES TEXT
    local box_line item
    box_line="$(head -n 1 <<<"$1")"
    item="$(grep "^item .*class=Button .* visible=1 .* text=$2\$" <<<"$1" | head -n 1)" ||
        fail "no button $2 in: $1"
    click $(($(field cx "$box_line") + $(field x "$item") + $(field w "$item") / 2)) \
        $(($(field cy "$box_line") + $(field y "$item") + $(field h "$item") / 2))
}

click() { # X Y on the screen
    xdotool mousemove "$1" "$2" click 1
}
drag() { # FROM-X FROM-Y BY-X BY-Y, in steps as a hand would
    xdotool mousemove "$1" "$2" mousedown 1
    xdotool mousemove $(($1 + $3 / 3)) $(($2 + $4 / 3))
    xdotool mousemove $(($1 + 2 * $3 / 3)) $(($2 + 2 * $4 / 3))
    xdotool mousemove $(($1 + $3)) $(($2 + $4)) mouseup 1
}

screenshot() { # NAME: kept in the scratch folder, copied to $E2E_SCREENSHOTS when set
    import -window root "$E2E_WORK/$1.png" 2>/dev/null || return 0
    if [ -n "${E2E_SCREENSHOTS:-}" ]; then
        mkdir -p "$E2E_SCREENSHOTS" && cp "$E2E_WORK/$1.png" "$E2E_SCREENSHOTS/"
    fi
}

# Wine's one DPI for every monitor, LogPixels, which a program started afterwards sees; a case that
# sets it puts it back when it ends (trap 'restore_dpi; e2e_lib_cleanup' EXIT).
set_dpi() { # DPI
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}
restore_dpi() { wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true; }

# Read from the inspector's lines of a window's inside.
# "FRONT BEHIND" for every two controls that overlap, and "NAME edge" for every control that
# reaches past the client area's right or bottom edge; one per line, in a fixed order.
overlaps() { # INSIDE-LINES CLIENT-W CLIENT-H
    grep '^child ' <<<"$1" | awk -v cw="$2" -v ch="$3" '
        {
            for (i = 2; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
            n++; id[n] = f["id"]; x[n] = f["x"]; y[n] = f["y"]; w[n] = f["w"]; h[n] = f["h"]
        }
        END {
            for (i = 1; i <= n; i++) {
                for (j = i + 1; j <= n; j++)
                    if (x[i] < x[j] + w[j] && x[j] < x[i] + w[i] && y[i] < y[j] + h[j] && y[j] < y[i] + h[i])
                        print id[i], id[j]
                if (x[i] + w[i] > cw || y[i] + h[i] > ch) print id[i], "edge"
            }
        }'
}
# "ID lines" of every control with text: how many lines it wraps to.
wrapping() { # INSIDE-LINES
    local child
    while read -r child; do
        local hwnd
        hwnd="$(field hwnd "$child")"
        echo "$(field id "$child") $(field lines "$(grep "^font child=$hwnd " <<<"$1")" 2>/dev/null || echo -)"
    done < <(grep '^child ' <<<"$1")
}

# Fails unless the window's controls overlap (each other and its edges) and its texts wrap as they
# did at 96 DPI (the last two arguments, as `overlaps` and `wrapping` gave them then).
expect_as_at_96() { # WHAT INSIDE-LINES WINDOW-LINE OVERLAPS-AT-96 WRAPPING-AT-96
    local over wraps
    over="$(overlaps "$2" "$(field cw "$3")" "$(field ch "$3")")"
    [ "$over" = "$4" ] ||
        fail "$1 overlap differently: $(diff <(echo "$4") <(echo "$over") || true)"
    wraps="$(wrapping "$2")"
    [ "$wraps" = "$5" ] ||
        fail "$1 wrap differently: $(diff <(echo "$5") <(echo "$wraps") || true)"
}
# The line of the control whose text is exactly TEXT.
child_with_text() { # INSIDE-LINES TEXT
    local child
    while read -r child; do
        [ "$(field text "$child")" = "$2" ] && { printf '%s\n' "$child"; return 0; }
    done < <(grep '^child ' <<<"$1")
    fail "no control '$2'"
}
id_of() { # INSIDE-LINES TEXT
    field id "$(child_with_text "$1" "$2")"
}
# The place of the control with that text: "X Y W H".
place_of() { # INSIDE-LINES TEXT
    local line
    line="$(child_with_text "$1" "$2")"
    echo "$(field x "$line") $(field y "$line") $(field w "$line") $(field h "$line")"
}
font_of() { # INSIDE-LINES TEXT -> "FACE HEIGHT WEIGHT UNDERLINE ITALIC STRIKE CHARSET"
    local child font
    child="$(child_with_text "$1" "$2")"
    font="$(grep "^font child=$(field hwnd "$child") " <<<"$1")" || fail "no font line for '$2'"
    echo "$(field face "$font") $(field height "$font") $(field weight "$font")" \
        "$(field underline "$font") $(field italic "$font") $(field strike "$font") $(field charset "$font")"
}

# The menu's pictures on the screen against the picture generator's own for the scale (tests/e2e/
# picture_places.py): screenshots until every picture is the generator's, pixel for pixel, or about
# ten seconds pass, as the program paints a moment after its window shows. The comparison's lines
# are printed; the last screenshot is kept as NAME.png in the scratch folder (and E2E_SCREENSHOTS).
pictures_match() { # SCALE CLIENT-X CLIENT-Y NAME
    local expected="$E2E_WORK/picgen-$1"
    [ -d "$expected" ] || "$E2E_PICGEN" --scale "$1" "$expected" || fail "picgen --scale $1 failed"
    for _ in $(seq 30); do
        import -window root -depth 8 "$E2E_WORK/$4.ppm" 2>/dev/null || true
        if python3 "$E2E_COMPARE" "$E2E_WORK/$4.ppm" "$2" "$3" "$1" "$expected" \
            >"$E2E_WORK/compare.txt" 2>&1; then
            cat "$E2E_WORK/compare.txt"
            screenshot "$4"
            return 0
        fi
        sleep 0.3
    done
    cat "$E2E_WORK/compare.txt"
    screenshot "$4"
    return 1
}
