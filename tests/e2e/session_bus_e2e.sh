#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program starts no session bus of its own and leaves no process behind; where a session bus
# is there, its accessibility bridge connects to it. Each case runs the menu under a subreaper, so
# that whatever it starts stays in view once it has ended, and a stand-in dbus-launch on PATH
# (which the D-Bus library runs when /usr/bin/dbus-launch is missing) notes when it is run and
# leaves a process behind, as the real one leaves its dbus-daemon.
#   session_bus_e2e.sh PROGRAM
# Exits 77 (skipped) when dbus-daemon or dbus-send is missing.
source "$(dirname "$0")/lib.sh"
program="$1"
for tool in dbus-daemon dbus-send python3; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

game="$E2E_TEMP/game"
mkdir -p "$game" "$E2E_TEMP/bin"
cp "$program" "$game/vornak-menu"
printf '#!/bin/sh\n' >"$game/quake2"
chmod +x "$game/quake2"
cat >"$E2E_TEMP/bin/dbus-launch" <<EOF
#!/bin/sh
echo "\$*" >>"$E2E_TEMP/dbus-launch.log"
setsid sleep 300 </dev/null >/dev/null 2>&1 &
exit 1
EOF
chmod +x "$E2E_TEMP/bin/dbus-launch"
export PATH="$E2E_TEMP/bin:$PATH"

e2e_start_x

# Runs the menu under a subreaper until its window shows, ends it, and writes what is left of the
# processes it started, one "pid name" a line, to FILE; those are then ended too.
run_menu() { # FILE
    python3 - "$1" "$game/vornak-menu" <<'PYTHON'
import ctypes, os, signal, subprocess, sys, time
PR_SET_CHILD_SUBREAPER = 36
ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
menu = subprocess.Popen([sys.argv[2]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
with open(sys.argv[1] + ".pid", "w") as out:
    out.write(str(menu.pid))
deadline = time.monotonic() + 10
while time.monotonic() < deadline and not os.path.exists(sys.argv[1] + ".shown"):
    time.sleep(0.02)
menu.send_signal(signal.SIGTERM)
menu.wait()
time.sleep(0.3)  # a process that the menu started as it ended would show by now
left = []
for entry in os.listdir("/proc"):
    try:
        with open(f"/proc/{entry}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        if entry.isdigit() and int(fields[1]) == os.getpid():
            with open(f"/proc/{entry}/comm") as comm:
                left.append(f"{entry} {comm.read().strip()}")
    except (OSError, IndexError, ValueError):
        pass
with open(sys.argv[1], "w") as out:
    out.write("".join(line + "\n" for line in left))
for line in left:
    os.kill(int(line.split()[0]), signal.SIGKILL)
PYTHON
}

# The unique names on the bus at ADDRESS whose process is PID.
connections_of() { # ADDRESS PID
    local name
    for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
        dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            grep -q "uint32 $2\$" && echo "$name"
    done
}

bus_pids=()
start_bus() { # ADDRESS
    dbus-daemon --session --nofork --address="$1" --print-address=3 3>"$E2E_TEMP/bus.address" \
        </dev/null 2>>"$E2E_TEMP/bus.log" &
    bus_pids+=("$!")
    E2E_PIDS+=("$!")
    e2e_wait_for test -s "$E2E_TEMP/bus.address" || fail "dbus-daemon did not start"
    rm -f "$E2E_TEMP/bus.address"
}

# case                 session bus address               bus started at
cases="no-bus          -                                  -
empty-address        <empty>                            -
user-bus             -                                  unix:path=\$XDG_RUNTIME_DIR/bus
address-in-env       unix:path=\$E2E_TEMP/other-bus      unix:path=\$E2E_TEMP/other-bus"

while read -r name address bus; do
    echo "case $name"
    rm -f "$E2E_TEMP/dbus-launch.log" "$E2E_TEMP/left"*
    address="${address//\$XDG_RUNTIME_DIR/$XDG_RUNTIME_DIR}"
    address="${address//\$E2E_TEMP/$E2E_TEMP}"
    bus="${bus//\$XDG_RUNTIME_DIR/$XDG_RUNTIME_DIR}"
    bus="${bus//\$E2E_TEMP/$E2E_TEMP}"
    [ "$bus" = "-" ] || start_bus "$bus"
    case "$address" in
    -) unset DBUS_SESSION_BUS_ADDRESS ;;
    "<empty>") export DBUS_SESSION_BUS_ADDRESS= ;;
    *) export DBUS_SESSION_BUS_ADDRESS="$address" ;;
    esac

    run_menu "$E2E_TEMP/left" &
    runner=$!
    e2e_wait_for test -s "$E2E_TEMP/left.pid" || fail "$name: the menu did not start"
    menu_pid="$(cat "$E2E_TEMP/left.pid")"
    e2e_wait_for e2e_window "Vornak Menu" || fail "$name: the menu did not open"
    if [ "$bus" != "-" ]; then
        has_connection() { [ -n "$(connections_of "$bus" "$menu_pid")" ]; }
        e2e_wait_for has_connection || fail "$name: the menu did not connect to the bus at $bus"
    fi
    touch "$E2E_TEMP/left.shown"
    wait "$runner" || fail "$name: the subreaper failed"

    [ ! -e "$E2E_TEMP/dbus-launch.log" ] ||
        fail "$name: the menu ran dbus-launch $(cat "$E2E_TEMP/dbus-launch.log")"
    [ ! -s "$E2E_TEMP/left" ] || fail "$name: processes left behind: $(cat "$E2E_TEMP/left")"
    for pid in "${bus_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    bus_pids=()
    rm -f "$XDG_RUNTIME_DIR/bus"
done <<<"$cases"
unset DBUS_SESSION_BUS_ADDRESS
echo "PASS"
