# SPDX-License-Identifier: MIT
# Sourced by the benchmarks that start the menu: a scratch folder that goes at the end, a private
# Xvfb, and a throw-away home in the folder (HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR), with the
# menu on xcb. Exits 1 when Xvfb does not start. A script that sets up more to end defines
# bench_cleanup, which runs first.
#   source scratch_x.sh NAME
scratch="$(mktemp -d "${TMPDIR:-/tmp}/vornak-$1.XXXXXX")"
xvfb=""
bench_cleanup() { :; }
scratch_cleanup() {
    bench_cleanup
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap scratch_cleanup EXIT

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e" && pwd)/xvfb.sh"
started_x=0
vornak_start_xvfb "$scratch" || started_x=$?
xvfb=$XVFB_PID
[ "$started_x" -eq 0 ] || exit 1

export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
