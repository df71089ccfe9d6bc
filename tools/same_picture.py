#!/usr/bin/env python3
"""Compares what the X screen shows of a window with the frame the game says it drew.

    tools/same_picture.py SCREEN.png X Y GAME.png

SCREEN.png is a picture of the whole X screen (tools/x11_shot.py), X Y the window's top-left
corner on it, GAME.png the game's own screenshot of a frame. The window shows the whole
frame when the game's picture has the window's size and matches the screen's pixels there
(a little apart: the two are taken a frame or two from each other). A frame drawn at another
size than the window's (cropped by the window, or squeezed into a corner) does not match.
Prints the mean difference per channel (0-255); exits 0 when they match, 1 when they do not,
2 when a picture cannot be read. Reads 8-bit RGB and RGBA PNGs with zlib only.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": not an 8-bit RGB(A) PNG")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main(screen_path, x, y, game_path):
    try:
        sw, sh, sc, screen = read_png(screen_path)
        gw, gh, gc, game = read_png(game_path)
    except (OSError, ValueError, zlib.error) as e:
        print("same_picture:", e, file=sys.stderr)
        return 2
    if gw > sw or gh > sh:
        print("same_picture: the game's %dx%d picture is larger than the screen" % (gw, gh))
        return 1
    def difference(dx, dy, step):
        total, count = 0, 0
        for row in range(0, gh, step):
            sy = y + dy + row
            if sy < 0 or sy >= sh:
                continue
            s, g = screen[sy], game[row]
            for col in range(0, gw, step):
                sx = x + dx + col
                if sx < 0 or sx >= sw:
                    continue
                for k in range(3):
                    total += abs(s[sx * sc + k] - g[col * gc + k])
                count += 3
        return total / count if count else 255.0

    # Window managers report the corner of the window or of its frame; the picture is
    # looked for a little around the given corner.
    best = (difference(0, 0, 8), 0, 0)
    if best[0] >= 10.0:
        for dy in range(-40, 41, 2):
            for dx in range(-8, 9, 2):
                d = difference(dx, dy, 32)
                if d < best[0]:
                    best = (d, dx, dy)
        _, bx, by = best
        best = min((difference(bx + ex, by + ey, 8), bx + ex, by + ey)
                   for ey in (-1, 0, 1) for ex in (-1, 0, 1))
    mean = difference(best[1], best[2], 4)
    print("same_picture: %dx%d at %d,%d, mean difference %.1f"
          % (gw, gh, x + best[1], y + best[2], mean))
    return 0 if mean < 10.0 else 1


if __name__ == "__main__":
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]))
