#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file and script of the project carries the licence's SPDX line near its top, so
# that a file taken out of the project still says under what terms. The files are git's when the
# source is a checkout, else (an unpacked release) every file of those kinds found in it.
#   licence_test.sh SOURCE-DIR
set -euo pipefail
cd "$1"
tag='SPDX-License-Identifier: MIT'

is_source() { # PATH: C++, CMake, shell, Python, the templates of the installed files, the scripts
    case "$1" in
    *.cpp | *.h | *.rc.in | *CMakeLists.txt | *.cmake | *.sh | *.py) return 0 ;;
    *.desktop.in | *.metainfo.xml.in | *.manifest.in | *.6.in) return 0 ;;
    scripts/* | .ci/run | .clang-format | .gitignore) return 0 ;;
    *) return 1 ;;
    esac
}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files; }
else
    list() { find . -path ./build -prune -o -path './build-*' -prune -o -type f -print | sed 's|^\./||'; }
fi

checked=0
missing=()
while IFS= read -r path; do
    is_source "$path" || continue
    checked=$((checked + 1))
    head -n 3 -- "$path" | grep -qF "$tag" || missing+=("$path")
done < <(list)

[ "$checked" -gt 0 ] || { echo "FAIL: no source file found in $PWD" >&2; exit 1; }
if [ "${#missing[@]}" -gt 0 ]; then
    echo "FAIL: without '$tag' in its first three lines:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "PASS: $checked files"
