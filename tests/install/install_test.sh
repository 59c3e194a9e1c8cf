#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `cmake --install` puts into a prefix, as a user installs for themselves (~/.local): exactly
# the program, its desktop entry, icon, metainfo and manual page, the copyright and the changelogs;
# each of them valid by the checker of its kind, and the installed program answering --version,
# also when started as the desktop entry says. The prefix's path has a blank in it.
#   install_test.sh BUILD-DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/my games"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in appstreamcli desktop-file-validate man; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

cmake --install "$build" --prefix "$prefix" >/dev/null

installed="$(cd "$prefix" && find . -mindepth 1 \( -type f -o -type l \) -printf '%m %P\n' |
    sort -k 2)"
expected='755 bin/vornak-menu
644 share/applications/vornak-menu.desktop
644 share/doc/vornak-menu/changelog.Debian.gz
644 share/doc/vornak-menu/changelog.gz
644 share/doc/vornak-menu/copyright
644 share/icons/hicolor/128x128/apps/vornak-menu.png
644 share/icons/hicolor/16x16/apps/vornak-menu.png
644 share/icons/hicolor/22x22/apps/vornak-menu.png
644 share/icons/hicolor/24x24/apps/vornak-menu.png
644 share/icons/hicolor/256x256/apps/vornak-menu.png
644 share/icons/hicolor/32x32/apps/vornak-menu.png
644 share/icons/hicolor/48x48/apps/vornak-menu.png
644 share/icons/hicolor/64x64/apps/vornak-menu.png
644 share/icons/hicolor/scalable/apps/vornak-menu.svg
644 share/man/man6/vornak-menu.6.gz
644 share/metainfo/org.example.vornak_menu.metainfo.xml'
[ "$installed" = "$expected" ] || fail "installed files:
$installed"
folders="$(cd "$prefix" && find . -mindepth 1 -type d ! -perm 755 -printf '%m %P\n')"
[ -z "$folders" ] || fail "folders not of mode 755: $folders"
echo "ok: the installed files"

version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/vornak-menu" --version)"
[ "$version" = "Vornak Menu 1.0.0" ] || fail "the installed program's version: $version"
echo "ok: the installed program answers --version"

entry="$prefix/share/applications/vornak-menu.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
[ "$(sed -n 's/^Exec=//p' "$entry")" = "\"$prefix/bin/vornak-menu\"" ] ||
    fail "the entry does not start the installed program: $(grep '^Exec=' "$entry")"
[ "$(sed -n 's/^Icon=//p' "$entry")" = vornak-menu ] || fail "the entry's icon is not vornak-menu"
echo "ok: the desktop entry"

metainfo="$prefix/share/metainfo/org.example.vornak_menu.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the metainfo is not valid"
grep -q '<launchable type="desktop-id">vornak-menu.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the desktop entry"
grep -q '<id>org.example.vornak_menu</id>' "$metainfo" || fail "the metainfo's id is not its file's"
echo "ok: the metainfo"

# man's own warnings, as lintian reads them.
page="$prefix/share/man/man6/vornak-menu.6.gz"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 \
    >/dev/null)"
[ -z "$warnings" ] || fail "the manual page: $warnings"
man -l "$page" 2>/dev/null |
    grep -q '^ *vornak-menu - a menu that plays the zyl demos of Quake II$' ||
    fail "the manual page has no NAME line"
echo "ok: the manual page"

# Compressed as Debian keeps them: no file name or time inside, so that the same text gives the
# same bytes.
for file in "$page" "$prefix"/share/doc/vornak-menu/*.gz; do
    [ "$(od -An -tu4 -j4 -N4 "$file" | tr -d ' ')" = 0 ] || fail "$file holds a time"
    [ $(($(od -An -tu1 -j3 -N1 "$file") & 8)) = 0 ] || fail "$file holds a file name"
done
zcat "$prefix/share/doc/vornak-menu/changelog.gz" | grep -q '^## \[1.0.0\] - ' ||
    fail "the changelog has no entry for 1.0.0"
echo "ok: the compressed files"
