#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game path as the registry's own tool sees it, from outside the program:
#   registry_test.sh WINE PROBE
# PROBE is the platform probe, which stores and reads the path exactly as the program does. The
# value belongs to the user of the Wine prefix: a prefix that already holds one is left alone.
set -euo pipefail

wine=$1
probe=$2
key='HKCU\Software\VB and VBA Program Settings\Vornak Menu\Settings'
value='Game Path'
failures=0

reg() { "$wine" reg "$@" 2>/dev/null | tr -d '\r'; }
run_probe() { "$wine" "$probe" "$@" 2>/dev/null; }
check() { # name expected actual
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        echo "FAILED: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

if reg query "$key" /v "$value" >/dev/null; then
    echo "skipped: this Wine prefix holds a game path of its own (scripts/test-windows runs in a fresh one)"
    exit 77
fi
trap 'reg delete "$key" /v "$value" /f >/dev/null || true' EXIT

# Written by the program, read by reg: a text value under the old releases' key.
run_probe write 'C:\Games\Quake II & More\quake2.exe'
check "reg reads what the program wrote" \
    "    Game Path    REG_SZ    C:\\Games\\Quake II & More\\quake2.exe" \
    "$(reg query "$key" /v "$value" | grep 'Game Path' || true)"

# Written by reg, read by the program, non-ASCII included.
reg add "$key" /v "$value" /t REG_SZ /d 'D:\Spiele\Käse\quake2.exe' /f >/dev/null
check "the program reads what reg wrote" 'D:\Spiele\Käse\quake2.exe' "$(run_probe read)"

reg add "$key" /v "$value" /t REG_EXPAND_SZ /d '%SystemDrive%\quake2\quake2.exe' /f >/dev/null
check "an expandable text is no text value" '<default>' "$(run_probe read)"

reg add "$key" /v "$value" /t REG_DWORD /d 7 /f >/dev/null
check "a number is no text value" '<default>' "$(run_probe read)"

reg delete "$key" /v "$value" /f >/dev/null
check "a deleted value gives the default" '<default>' "$(run_probe read)"

((failures == 0))
