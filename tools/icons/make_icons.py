#!/usr/bin/env python3
"""Draws the installer's two icons and writes them as 32 x 32, 16-colour .ico files.

  make_icons.py OUTPUT_FOLDER

emblem.ico (resource 102): a box with a red and a yellow arrow coming out of it.
bullet.ico (resource 112): a small black dot in the top right corner, the rest transparent.
"""
import os
import struct
import sys

SIZE = 32
# The standard 16-colour palette, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, OLIVE, GREY, RED, YELLOW, WHITE = 0, 1, 3, 8, 9, 11, 15
TRANSPARENT = None


def blank():
    return [[TRANSPARENT] * SIZE for _ in range(SIZE)]


def fill(image, x0, y0, x1, y1, colour):
    """Fills the cells x0..x1, y0..y1 inclusive (y downward)."""
    for y in range(max(0, y0), min(SIZE - 1, y1) + 1):
        for x in range(max(0, x0), min(SIZE - 1, x1) + 1):
            image[y][x] = colour


def outline(image, x0, y0, x1, y1, colour):
    fill(image, x0, y0, x1, y0, colour)
    fill(image, x0, y1, x1, y1, colour)
    fill(image, x0, y0, x0, y1, colour)
    fill(image, x1, y0, x1, y1, colour)


def arrow(image, base_x, base_y, tip_x, tip_y, colour):
    """A 3-cell-wide shaft from the base up to the tip, with a wedge head."""
    steps = base_y - tip_y
    for i in range(steps + 1):
        y = base_y - i
        x = round(base_x + (tip_x - base_x) * i / steps)
        if i < steps - 4:
            fill(image, x - 1, y, x + 1, y, colour)
    # Head: rows widening downward from the tip.
    for row in range(6):
        y = tip_y + row
        x = round(tip_x + (base_x - tip_x) * row / steps)
        fill(image, x - row, y, x + row, y, colour)
        image[y][x - row - 1 if x - row - 1 >= 0 else 0] = BLACK
        if x + row + 1 < SIZE:
            image[y][x + row + 1] = BLACK


def emblem():
    image = blank()
    arrow(image, 12, 19, 6, 2, RED)
    arrow(image, 20, 19, 26, 2, YELLOW)
    # The box: front face, a lid in a lighter tone, and a dark outline.
    fill(image, 5, 18, 26, 29, OLIVE)
    fill(image, 5, 16, 26, 18, YELLOW)
    fill(image, 9, 16, 22, 17, DARK_RED)  # the opening the arrows leave by
    outline(image, 5, 16, 26, 29, BLACK)
    fill(image, 6, 19, 25, 19, BLACK)
    fill(image, 8, 22, 23, 22, GREY)
    return image


def bullet():
    image = blank()
    # A round dot of five cells across near the top right corner.
    for y, (x0, x1) in enumerate([(27, 29), (26, 30), (26, 30), (26, 30), (27, 29)], start=1):
        fill(image, x0, y, x1, y, BLACK)
    return image


def ico_bytes(image):
    xor_row = SIZE // 2                  # 4 bits per pixel
    and_row = ((SIZE + 31) // 32) * 4    # 1 bit per pixel, rows of whole 32-bit words
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):      # bottom-up rows
        row = image[y]
        for x in range(0, SIZE, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            xor.append((hi << 4) | lo)
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if row[x] is None else 0)
        mask += bits.to_bytes(and_row, "big")
    assert len(xor) == xor_row * SIZE
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    image_data = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image_data), 6 + 16)
    return directory + entry + image_data


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, image in (("emblem.ico", emblem()), ("bullet.ico", bullet())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(ico_bytes(image))


if __name__ == "__main__":
    main()
