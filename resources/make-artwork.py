#!/usr/bin/env python3
"""Draws Tinctor's pictures. Run it from this folder after changing the artwork; the pictures it
makes are committed, so building needs neither this script nor its tools.

tinctor.png  32 x 32, 16 colours: red, dark green and blue bands, 10, 12 and 10 pixels wide.
icon/tinctor-N.png  the same picture at 16, 20, 24, 32, 40, 48, 64 and 256 pixels, 32 bits with
             alpha: the program's window icon at every size a desktop asks for. Each band is drawn
             on whole pixels; the outer two keep the same width, and where 10/32 of the size
             falls on a half pixel the middle band takes it.
tinctor.ico  those pictures as the Windows icon (tinctor.exe, its shortcut, its installer): the
             small ones as 32-bit bitmaps with an all-clear mask, 256 as PNG, as Windows lays out
             its own icons.
installer.bmp  164 x 314, 24 bits: the same bands down the side of the Windows installer's and
             uninstaller's first and last pages, in the format and size their side picture takes.
card.png     32 x 32, 16 colours: a light grey tile, bevelled frame, one engraved capital T.
gradient.png 2 x 89, 24 bits: the information window's background, pale to dark blue twice.
title.png    124 x 28, 256 colours: TINCTOR in bold capitals, each letter rainbow-filled
             (drawn with ImageMagick's convert and the DejaVu Sans Bold font).
"""

import struct
import subprocess
import zlib

# The 16 colours of the classic VGA palette, which both icons draw from.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, LIGHT_GREY, GREY, RED, BLUE, WHITE = 0, 2, 7, 8, 9, 12, 15


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, width, height, colour_type, bit_depth, rows, palette=None, up=False):
    """up: each row after the first as its difference from the row above (PNG's Up filter),
    which makes a picture of repeated rows all but vanish."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    if up:
        raw = b"\0" + rows[0] + b"".join(
            b"\2" + bytes((a - b) % 256 for a, b in zip(row, above))
            for above, row in zip(rows, rows[1:]))
    else:
        raw = b"".join(b"\0" + row for row in rows)
    parts = [b"\x89PNG\r\n\x1a\n", chunk(b"IHDR", header)]
    if palette:
        parts.append(chunk(b"PLTE", b"".join(bytes(c) for c in palette)))
    parts += [chunk(b"IDAT", zlib.compress(raw, 9)), chunk(b"IEND", b"")]
    with open(path, "wb") as f:
        f.write(b"".join(parts))


def write_indexed16(path, pixels):
    """pixels: rows of palette indexes 0..15, packed two to a byte."""
    rows = []
    for row in pixels:
        rows.append(bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2)))
    write_png(path, len(pixels[0]), len(pixels), 3, 4, rows, VGA16)


def main_icon():
    row = [RED] * 10 + [DARK_GREEN] * 12 + [BLUE] * 10
    write_indexed16("tinctor.png", [row[:] for _ in range(32)])


ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def bands(size):
    """The colour of each column at this size: red, dark green, blue, the outer two alike."""
    outer = (10 * size + 15) // 32  # 10/32 of the size, a half pixel rounded down
    return [VGA16[RED]] * outer + [VGA16[DARK_GREEN]] * (size - 2 * outer) + [VGA16[BLUE]] * outer


def icon_rows(size):
    """Top-down rows of RGBA pixels, every one opaque."""
    row = b"".join(bytes(colour) + b"\xff" for colour in bands(size))
    return [row] * size


def sized_icons():
    for size in ICON_SIZES:
        write_png(f"icon/tinctor-{size}.png", size, size, 6, 8, icon_rows(size), up=True)


def bitmap_entry(size):
    """A 32-bit DIB as icon files hold it: height doubled for the mask, rows bottom-up in BGRA,
    then the 1-bit AND mask, all clear, each row padded to four bytes."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(
        bytes((b, g, r, a)) for row in reversed(icon_rows(size))
        for r, g, b, a in zip(*[iter(row)] * 4))
    mask = bytes(((size + 31) // 32) * 4 * size)
    return header + pixels + mask


def windows_icon():
    images = []
    for size in ICON_SIZES:
        if size < 256:
            images.append((size, bitmap_entry(size)))
        else:
            with open(f"icon/tinctor-{size}.png", "rb") as f:
                images.append((size, f.read()))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in images:
        # 256 is written as 0 in the entry's byte-wide fields.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open("tinctor.ico", "wb") as f:
        f.write(header + entries + b"".join(data for _, data in images))


def installer_side():
    width, height = 164, 314
    row = b"".join(bytes((b, g, r)) for r, g, b in bands(width))
    row += bytes(-len(row) % 4)
    pixels = row * height  # bottom-up, but every row is the same
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0,
                              14 + len(header))
    with open("installer.bmp", "wb") as f:
        f.write(file_header + header + pixels)


def card_icon():
    size = 32
    p = [[LIGHT_GREY] * size for _ in range(size)]
    # Bevel: two pixels of light along the top and left, two of shadow along the bottom and right.
    for i in range(size):
        for d in range(2):
            p[d][i] = p[i][d] = WHITE
            p[size - 1 - d][i] = p[i][size - 1 - d] = GREY if d else BLACK
    # The letter T as an outline: its cells, then their edge drawn dark with a light copy one
    # pixel down and right, which reads as cut into the tile.
    cells = set()
    for y in range(7, 12):
        for x in range(6, 26):
            cells.add((x, y))
    for y in range(12, 26):
        for x in range(13, 19):
            cells.add((x, y))

    def edge(x, y):
        return (x, y) in cells and any(
            (x + dx, y + dy) not in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    outline = [(x, y) for (x, y) in cells if edge(x, y)]
    for x, y in outline:
        p[y + 1][x + 1] = WHITE
    for x, y in outline:
        p[y][x] = GREY
    write_indexed16("card.png", p)


def gradient():
    stops = [(0, (224, 224, 240)), (29, (15, 48, 144)), (59, (224, 224, 240)), (88, (15, 48, 144))]
    rows = []
    for y in range(89):
        for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
            if y0 <= y <= y1:
                t = (y - y0) / (y1 - y0)
                colour = tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))
                break
        # The right column is a shade off the left one, as in a scanned original.
        right = colour[:2] + (max(0, colour[2] - 1),)
        rows.append(bytes(colour + right))
    write_png("gradient.png", 2, 89, 2, 8, rows)


def title():
    common = ["-define", "png:exclude-chunks=date,time", "+set", "date:create", "+set", "date:modify"]
    subprocess.run([
        "convert", "-size", "124x28", "xc:white",
        # A rainbow from top to bottom, so every letter runs through all of it.
        "(", "xc:red", "xc:orange", "xc:yellow", "xc:lime", "xc:cyan", "xc:blue", "xc:magenta",
        "-append", "-filter", "triangle", "-resize", "124x28!", ")",
        "(", "-size", "124x28", "xc:black", "-font", "DejaVu-Sans-Bold", "-pointsize", "21",
        "-fill", "white", "-gravity", "center", "-annotate", "+0+0", "TINCTOR", ")",
        "-composite", "-strip", "-colors", "256", *common, "PNG8:title.png",
    ], check=True)


if __name__ == "__main__":
    main_icon()
    sized_icons()
    windows_icon()
    installer_side()
    card_icon()
    gradient()
    title()
