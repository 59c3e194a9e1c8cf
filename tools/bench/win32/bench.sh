#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's figures, printed (not a test). Runs in the end-to-end set-up under Wine:
#
#   tests/windows/e2e/run.sh build-windows tools/bench/win32/bench.sh
#
# BENCH_ROUNDS starts of each program (10 by default); BENCH_IDLE seconds of idle watching (10).
source "$(cd "$(dirname "$0")/../../.." && pwd)/tests/windows/e2e/lib.sh"
bench="$(dirname "$E2E_PROGRAM")/tools/bench/win32"
rounds="${BENCH_ROUNDS:-10}"
idle="${BENCH_IDLE:-10}"

echo "== size"
echo "vornak-menu.exe: $(stat -c %s "$E2E_PROGRAM") bytes as built ($(basename "$(dirname "$E2E_PROGRAM")"))"
stripped="$E2E_WORK/stripped.exe"
x86_64-w64-mingw32-strip -o "$stripped" "$E2E_PROGRAM" 2>/dev/null &&
    echo "vornak-menu.exe: $(stat -c %s "$stripped") bytes stripped of its debugging information, as scripts/package-windows leaves it in dist/"

# The menu beside a game, so that it opens at once; the bare window alone, and again with the
# menu's manifest and common controls 6.
menu='C:\Bench menu'
bare='C:\Bench bare'
install_game "$menu"
install_program "$menu"
mkdir -p "$(unix_path "$bare")"
cp "$bench/vornak_bare_window.exe" "$bench/vornak_bare_window_cc.exe" "$(unix_path "$bare")/"
cp "$bench/vornak_startup_bench.exe" "$E2E_WORK/"
forget_setting

echo "== from the start to the window painted, under Wine ($rounds starts each, taking turns)"
(cd "$drive_c" && wine "$E2E_WORK/vornak_startup_bench.exe" --rounds "$rounds" \
    "$menu\\vornak-menu.exe" "$bare\\vornak_bare_window.exe" "$bare\\vornak_bare_window_cc.exe")

# Context switches of every thread of the Wine process, which is the Windows program itself.
switches() { # PID
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {print n + 0}'
}
watch_idle() { # NAME CLASS-OR-TITLE-OPTION VALUE
    local line hwnd before after
    line="$(inspect windows "$2" "$3" --count 1 --timeout "$E2E_TIMEOUT")" || fail "$1 did not open"
    hwnd="$(field hwnd "$line")"
    sleep 3 # past the start-up's own work
    before="$(switches "$program_pid")"
    sleep "$idle"
    after="$(switches "$program_pid")"
    local process
    process="$(inspect inside "$hwnd" | grep '^process ')"
    echo "$1: working set $(field workingset "$process") KiB;" \
        "Linux RSS $(awk '/^VmRSS:/ {print $2}' /proc/"$program_pid"/status) KiB;" \
        "threads $(ls /proc/"$program_pid"/task | wc -l);" \
        "context switches $(awk -v n=$((after - before)) -v s="$idle" 'BEGIN {printf "%.1f", n / s}')/s idle" \
        "($((after - before)) in $idle s)"
}

# The inspector looks inside (for the working set) only after the count.
echo "== idle, $idle s from 3 s after the window showed"
start_program "$menu"
watch_idle "the menu" --class "$menu_class"
stop_program
(cd "$drive_c" && exec wine "$(unix_path "$bare")/vornak_bare_window.exe") >>"$E2E_WORK/program.log" 2>&1 &
program_pid=$!
E2E_PROGRAMS+=("$program_pid")
watch_idle "the bare window" --class VornakBareWindow
kill "$program_pid" 2>/dev/null || true
