#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package on this machine, as root: dpkg -i installs it, the program answers --version
# from /usr/games, and dpkg -r removes it and leaves the file system's listing as it was before.
#   package_test.sh DEB
set -euo pipefail
deb="$1"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "run as root: it installs the package"
! dpkg-query -W -f='${Status}' vornak-menu 2>/dev/null | grep -q 'install ok' ||
    fail "vornak-menu is installed already"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Every file and folder where a package or its triggers write (the programs and data, the
# configuration, the package database), but for caches, logs and apt's downloaded lists.
listing() {
    find /etc /opt /usr /var -xdev \( -path /var/cache -o -path /var/log -o -path /var/tmp \
        -o -path /var/lib/apt/lists \) -prune -o -printf '%M %u:%g %p\n' | sort -k 3
}
listing >"$work/before"

dpkg -i "$deb" >"$work/install.log" 2>&1 || fail "dpkg -i: $(cat "$work/install.log")"
# Whatever fails from here on, the package goes again.
trap 'dpkg -r vornak-menu >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
version="$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/games/vornak-menu --version)" ||
    fail "/usr/games/vornak-menu --version failed"
[ "$version" = "Vornak Menu 1.0.0" ] || fail "the installed program's version: $version"
echo "ok: installed, and /usr/games/vornak-menu --version answers '$version'"
exec_line="$(grep '^Exec=' /usr/share/applications/vornak-menu.desktop)"
[ "$exec_line" = "Exec=/usr/games/vornak-menu" ] || fail "the desktop entry starts: $exec_line"
echo "ok: the desktop entry starts /usr/games/vornak-menu"

dpkg -r vornak-menu >"$work/remove.log" 2>&1 || fail "dpkg -r: $(cat "$work/remove.log")"
trap 'rm -rf "$work"' EXIT
status="$(dpkg-query -W -f='${db:Status-Status}' vornak-menu 2>/dev/null || echo not-installed)"
[ "$status" = not-installed ] || fail "after dpkg -r the package is '$status', not gone"
listing >"$work/after"
diff -u "$work/before" "$work/after" >"$work/diff" ||
    fail "dpkg -r left the file system changed:
$(tail -n +3 "$work/diff" | grep '^[-+]')"
echo "ok: removed, and the file system is listed as before"
