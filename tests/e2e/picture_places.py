#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares the menu's pictures on a screenshot with the picture generator's own output.

    picture_places.py SCREEN.ppm CLIENT-X CLIENT-Y SCALE PICTURE-DIR [--diff FILE.ppm]

SCREEN.ppm is the whole screen (binary PPM, as ImageMagick's import writes it), CLIENT-X and
CLIENT-Y the screen pixel of the menu's client area's top-left corner, SCALE the device pixels to a
96-DPI pixel the menu is shown at, and PICTURE-DIR what `vornak_picgen --scale SCALE` wrote. Each
picture is looked for at its place in the menu: its corner in twips, 15 to a 96-DPI pixel, times the
scale, rounded to the nearest device pixel (halves up). Every device pixel of it that no picture in
front covers must be the generator's pixel, exactly. Prints a line for each picture and exits with
status 1 when any differs; --diff writes the menu's pictures with every differing pixel in magenta.
"""

import math
import struct
import sys

# The menu's pictures front to back, with their files and corners in twips: where two overlap, the
# one listed first lies in front. The labels are transparent and draw no pixel over a picture.
PICTURES = [
    ("imgClose", "close.bmp", 3360, 0),
    ("imgMinimise", "minimise.bmp", 3120, 0),
    ("imgExit", "exit.bmp", 840, 6240),
    ("imgJump9", "jump9.bmp", 840, 5280),
    ("imgJump8", "jump8.bmp", 840, 4680),
    ("imgJump7", "jump7.bmp", 840, 4080),
    ("imgJump6", "jump6.bmp", 840, 3480),
    ("imgJump5", "jump5.bmp", 855, 2910),
    ("imgJump4", "jump4.bmp", 840, 2280),
    ("imgJump3", "jump3.bmp", 840, 1680),
    ("imgJump2", "jump2.bmp", 840, 1080),
    ("imgJump1", "jump1.bmp", 840, 480),
]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + 3 * width * height]


def read_bmp(path):
    """(width, height, rows of (r, g, b)) of an uncompressed 8- or 24-bit Windows bitmap."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise SystemExit(f"{path}: not a bitmap")
    pixels_at, = struct.unpack_from("<I", data, 10)
    info, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    colours, = struct.unpack_from("<I", data, 46)
    if compression != 0 or bits not in (8, 24):
        raise SystemExit(f"{path}: {bits}-bit bitmap, compression {compression}")
    palette = []
    if bits == 8:
        for i in range(colours or 256):
            b, g, r, _ = struct.unpack_from("4B", data, 14 + info + 4 * i)
            palette.append((r, g, b))
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        row = data[pixels_at + stored * stride:pixels_at + (stored + 1) * stride]
        if bits == 8:
            rows.append([palette[row[x]] for x in range(width)])
        else:
            rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(width)])
    return width, abs(height), rows


def device(twips, scale):
    return math.floor(twips / 15 * scale + 0.5)


def main():
    args = sys.argv[1:]
    diff_path = None
    if "--diff" in args:
        at = args.index("--diff")
        diff_path = args[at + 1]
        del args[at:at + 2]
    if len(args) != 5:
        raise SystemExit(__doc__)
    screen_path, client_x, client_y, scale, folder = args
    client_x, client_y, scale = int(client_x), int(client_y), float(scale)
    screen_w, screen_h, screen = read_ppm(screen_path)

    placed = []
    for name, file, left, top in PICTURES:
        width, height, rows = read_bmp(f"{folder}/{file}")
        placed.append((name, device(left, scale), device(top, scale), width, height, rows))

    failed = False
    marks = {}
    for place, (name, x0, y0, width, height, rows) in enumerate(placed):
        front = placed[:place]
        checked = differ = 0
        first = None
        for y in range(height):
            for x in range(width):
                px, py = x0 + x, y0 + y
                if any(fx <= px < fx + fw and fy <= py < fy + fh
                       for _, fx, fy, fw, fh, _ in front):
                    continue
                sx, sy = client_x + px, client_y + py
                if not (0 <= sx < screen_w and 0 <= sy < screen_h):
                    raise SystemExit(f"{name}: pixel {px},{py} lies off the screen")
                at = 3 * (sy * screen_w + sx)
                seen = tuple(screen[at:at + 3])
                checked += 1
                if seen != rows[y][x]:
                    differ += 1
                    marks[(px, py)] = True
                    if first is None:
                        first = f"first at {x},{y}: {seen} for {rows[y][x]}"
        status = "ok" if differ == 0 else f"DIFFERS in {differ} pixels, {first}"
        print(f"{name} at {x0},{y0} {width}x{height}: {checked} pixels checked, {status}")
        failed = failed or differ > 0 or checked == 0

    if diff_path:
        right = max(x + w for _, x, _, w, _, _ in placed)
        bottom = max(y + h for _, _, y, _, h, _ in placed)
        out = bytearray()
        for py in range(bottom):
            for px in range(right):
                sx, sy = client_x + px, client_y + py
                if (px, py) in marks:
                    out += bytes((255, 0, 255))
                elif 0 <= sx < screen_w and 0 <= sy < screen_h:
                    at = 3 * (sy * screen_w + sx)
                    out += screen[at:at + 3]
                else:
                    out += bytes(3)
        with open(diff_path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (right, bottom) + bytes(out))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
