#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kills the menu at random moments of its start, while it saves the setting, again and again, and
# after each kill starts it once more: that start must show its window within a second, and the
# settings file must hold, byte for byte, either the old path or the new one.
#
#   tools/bench/kill_save.sh [BUILD_DIR] [KILLS]
#
# BUILD_DIR is build/ unless given, KILLS 300. Two game folders each hold a copy of the menu and a
# stand-in game, so that every start finds the game beside itself and saves a path other than the
# stored one. The kills fall anywhere from the start to a little after the window shows; the
# settings folder lies under TMPDIR (or /tmp), so that the saves sync to a real disk where that
# is one. Prints the figures; exits 1 when a check failed.
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
kills="${2:-300}"

menu=""
source "$(dirname "${BASH_SOURCE[0]}")/scratch_x.sh" kill-save
bench_cleanup() { [ -z "$menu" ] || { kill -KILL "$menu" 2>/dev/null && wait "$menu" 2>/dev/null; }; }
file="$XDG_CONFIG_HOME/Vornak Menu.ini"
for game in one two; do
    mkdir -p "$HOME/$game"
    cp "$build/vornak-menu" "$HOME/$game/vornak-menu"
    printf '#!/bin/sh\n' >"$HOME/$game/quake2"
    chmod +x "$HOME/$game/quake2"
done
contents() { printf '[Settings]\nGame%%20Path=%s/quake2\n' "$HOME/$1"; }
contents one >"$file"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
shown() { xdotool search --onlyvisible --name '^Vornak Menu$' >/dev/null 2>&1; }
# Whatever beside the file is not the file itself: a lock, a copy, a temporary file.
traces() { find "$XDG_CONFIG_HOME" -mindepth 1 ! -path "$file" -printf '%f\n' | sort | tr '\n' ' '; }
# The game whose path the file does not hold, or "" when it holds neither path whole.
other_game() {
    if cmp -s "$file" <(contents one); then echo two
    elif cmp -s "$file" <(contents two); then echo one
    fi
}
# Starts the menu of GAME and sets `took` to the milliseconds until its window showed; fails after
# 10 s.
start_and_wait() { # GAME
    local from
    from=$(now_ms)
    "$HOME/$1/vornak-menu" >>"$scratch/menu.log" 2>&1 &
    menu=$!
    while ! shown; do
        [ $(($(now_ms) - from)) -lt 10000 ] || return 1
        sleep 0.005
    done
    took=$(($(now_ms) - from))
}
stop_menu() {
    kill -KILL "$menu" 2>/dev/null || true
    wait "$menu" 2>/dev/null || true
    menu=""
    while shown; do sleep 0.005; done
}

# The kills fall between the start and a fifth after the median start's window.
samples=()
for _ in 1 2 3 4 5; do
    game="$(other_game)"
    start_and_wait "$game" || { echo "the menu did not open" >&2; exit 1; }
    samples+=("$took")
    stop_menu
done
median=$(printf '%s\n' "${samples[@]}" | sort -n | sed -n 3p)
window=$((median * 6 / 5))
echo "start to window: median $median ms of 5; kills at 0 to $window ms after the start"

failures=0
fail() {
    echo "kill $1: $2" >&2
    failures=$((failures + 1))
}
left_traces=0
stored_new=0
slowest=0
for kill_number in $(seq "$kills"); do
    game="$(other_game)"
    [ -n "$game" ] || { fail "$kill_number" "the file holds neither path: $(od -c "$file" | head)"; contents one >"$file"; game=two; }
    "$HOME/$game/vornak-menu" >>"$scratch/menu.log" 2>&1 &
    menu=$!
    delay=$((RANDOM % (window + 1)))
    sleep "$(printf '0.%03d' "$delay")"
    kill -KILL "$menu" 2>/dev/null || true
    wait "$menu" 2>/dev/null || true
    menu=""
    while shown; do sleep 0.005; done

    next="$(other_game)"
    [ -n "$next" ] || { fail "$kill_number" "after a kill at $delay ms the file is $(od -c "$file" | head -n 3)"; continue; }
    [ -z "$(traces)" ] || left_traces=$((left_traces + 1))
    [ "$next" = "$game" ] || stored_new=$((stored_new + 1))
    if ! start_and_wait "$next"; then
        fail "$kill_number" "the next start showed no window within 10 s (traces: $(traces))"
        stop_menu
        continue
    fi
    [ "$took" -le "$slowest" ] || slowest=$took
    [ "$took" -le 1000 ] || fail "$kill_number" "the next start took $took ms to show its window"
    cmp -s "$file" <(contents "$next") || fail "$kill_number" "the next start did not save its path"
    stop_menu
done
echo "kills: $kills; after $stored_new the file held the new path, after $((kills - stored_new)) the old"
echo "kills that left a lock or a copy beside the file: $left_traces"
echo "slowest next start: $slowest ms to its window"
echo "left beside the file at the end: $(traces)"
echo "failed checks: $failures"
[ "$failures" -eq 0 ]
