#!/usr/bin/env python3
"""Draws the default picture of a new Bitmap item: the words "Default" and
"Bitmap", one above the other, black on white, 160 x 80 pixels, and writes it as
a one-bit Windows bitmap (62-byte header, colour 0 black, colour 1 white).

The letters come from the small hand-drawn font below, each pixel drawn as a
square of SCALE x SCALE. Run it from anywhere; it rewrites default_bitmap.bmp
beside itself. Pass --png FILE to also write a preview.
"""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 160, 80
SCALE = 3

# Rows 0-6 reach from the cap line to the baseline, rows 7-8 are the descender.
GLYPHS = {
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "l": ["##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "t": [".#..", ".#..", "####", ".#..", ".#..", ".#..", "..##"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "i": [".#.", "...", "##.", ".#.", ".#.", ".#.", "###"],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
}
LETTER_GAP = 1  # font pixels between letters


def text_width(word):
    return SCALE * (sum(len(GLYPHS[c][0]) for c in word) + LETTER_GAP * (len(word) - 1))


def draw_word(pixels, word, top):
    x = (WIDTH - text_width(word)) // 2
    for c in word:
        glyph = GLYPHS[c]
        for row, line in enumerate(glyph):
            for col, mark in enumerate(line):
                if mark != "#":
                    continue
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        pixels[top + row * SCALE + dy][x + col * SCALE + dx] = 1
        x += SCALE * (len(glyph[0]) + LETTER_GAP)


def make_pixels():
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]  # 1 = black
    draw_word(pixels, "Default", 12)
    draw_word(pixels, "Bitmap", 43)
    return pixels


def windows_bitmap(pixels):
    stride = ((WIDTH + 7) // 8 + 3) // 4 * 4
    rows = []
    for line in reversed(pixels):  # bottom row first
        row = bytearray(stride)
        for x in range(stride * 8):
            white = x >= WIDTH or not line[x]
            if white:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    data = b"".join(rows)
    header = b"BM" + struct.pack("<IIIIiiHHIIiiII", 62 + len(data), 0, 62, 40, WIDTH, HEIGHT,
                                 1, 1, 0, len(data), 3780, 3780, 0, 0)
    colours = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return header + colours + data


def png(pixels):
    raw = b"".join(b"\0" + bytes(0 if p else 255 for p in line) for line in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    pixels = make_pixels()
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "default_bitmap.bmp"), "wb") as out:
        out.write(windows_bitmap(pixels))
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        with open(sys.argv[2], "wb") as out:
            out.write(png(pixels))


if __name__ == "__main__":
    main()
