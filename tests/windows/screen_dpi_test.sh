#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screen in twips at the dots per inch that the program runs at: the prefix is set to other
# DPIs in turn, and each probe started under one reports the same screen in other twips.
#   screen_dpi_test.sh WINE PROBE
# Runs alone (the DPI is the whole prefix's), and puts the prefix's own setting back.
set -euo pipefail

wine=$1
probe=$2
key='HKCU\Control Panel\Desktop'
failures=0

reg() { "$wine" reg "$@" 2>/dev/null | tr -d '\r'; }
saved=$(reg query "$key" /v LogPixels | awk '$1 == "LogPixels" { print $3 }' || true)
restore() {
    if [[ -n $saved ]]; then
        reg add "$key" /v LogPixels /t REG_DWORD /d "$((saved))" /f >/dev/null
    else
        reg delete "$key" /v LogPixels /f >/dev/null || true
    fi
}
trap restore EXIT

screen_at() { # dpi
    reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wine" "$probe" screen 2>/dev/null
}

read -r width96 height96 <<<"$(screen_at 96)"
echo "at 96 DPI: $width96 x $height96 twips"
[[ $width96 =~ ^[0-9]+$ && $height96 =~ ^[0-9]+$ && $width96 -gt 0 ]] || { echo "FAILED: no size"; exit 1; }
# Twips a pixel: 15 at 96 DPI, 12 at 120, 10 at 144.
for entry in "120 12" "144 10"; do
    read -r dpi twips <<<"$entry"
    read -r width height <<<"$(screen_at "$dpi")"
    expected="$((width96 * twips / 15)) $((height96 * twips / 15))"
    if [[ "$width $height" == "$expected" ]]; then
        echo "ok: at $dpi DPI $width x $height twips"
    else
        echo "FAILED: at $dpi DPI expected $expected, got $width $height"
        failures=$((failures + 1))
    fi
done
((failures == 0))
