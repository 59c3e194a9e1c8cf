#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A pointer and a keyboard over VNC, for driving a compositor that has no input devices.

    rfb.py SOCKET

Connects to a VNC server on a Unix socket (protocol 3.8, no password) and reads commands from
standard input, one a line, answering "ok" on standard output once each has been sent:

    move X Y      the pointer to X, Y on the screen, buttons as they are
    press         the left button down where the pointer is
    release       the left button up
    key NAME      a key pressed and released: Return, Escape, Tab, BackSpace, space
    type TEXT     the rest of the line, a character at a time (ASCII that needs no Shift)
"""

import socket
import struct
import sys

KEYS = {"Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09, "BackSpace": 0xFF08, "space": 0x0020}


def receive(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise SystemExit("the VNC server closed the connection")
        data += chunk
    return data


def handshake(connection):
    version = receive(connection, 12)
    if not version.startswith(b"RFB 003."):
        raise SystemExit(f"not a VNC server: {version!r}")
    connection.sendall(b"RFB 003.008\n")
    (count,) = struct.unpack("B", receive(connection, 1))
    if count == 0:
        (length,) = struct.unpack(">I", receive(connection, 4))
        raise SystemExit(receive(connection, length).decode(errors="replace"))
    if 1 not in receive(connection, count):
        raise SystemExit("the VNC server wants a password")
    connection.sendall(struct.pack("B", 1))
    (result,) = struct.unpack(">I", receive(connection, 4))
    if result != 0:
        raise SystemExit("the VNC server refused the connection")
    connection.sendall(struct.pack("B", 1))  # shared: other clients may stay
    # Screen size, pixel format and the desktop's name; nothing here needs them.
    header = receive(connection, 24)
    (name_length,) = struct.unpack(">I", header[20:24])
    receive(connection, name_length)


def main():
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(sys.argv[1])
    handshake(connection)
    x = y = 0
    buttons = 0

    def pointer():
        connection.sendall(struct.pack(">BBHH", 5, buttons, x, y))

    def key(keysym):
        for down in (1, 0):
            connection.sendall(struct.pack(">BBxxI", 4, down, keysym))

    for line in sys.stdin:
        command, _, rest = line.rstrip("\n").partition(" ")
        if command == "move":
            x, y = (int(value) for value in rest.split())
            pointer()
        elif command == "press":
            buttons |= 1
            pointer()
        elif command == "release":
            buttons &= ~1
            pointer()
        elif command == "key":
            key(KEYS[rest])
        elif command == "type":
            for character in rest:
                key(ord(character))
        else:
            raise SystemExit(f"unknown command: {line!r}")
        print("ok", flush=True)


if __name__ == "__main__":
    main()
