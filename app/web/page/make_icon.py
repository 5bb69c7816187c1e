#!/usr/bin/env python3
"""Writes the page's icon as a PNG of the given size: a rising stair of bricks in the four
racers' colours on the game's dark background. Usage: make_icon.py SIZE OUT.png"""
import struct
import sys
import zlib

def main():
    size, out = int(sys.argv[1]), sys.argv[2]
    background = (15, 15, 20)
    colours = [(229, 57, 53), (30, 136, 229), (67, 160, 71), (253, 216, 53)]
    rows = []
    # Inside the middle 70 %: a maskable icon's safe zone is a centred circle of 80 %.
    lo, hi = 0.15 * size, 0.85 * size
    step = (hi - lo) / 4.0
    for y in range(size):
        row = bytearray([0])   # filter: none
        for x in range(size):
            c = background
            if lo <= x < hi and lo <= y < hi:
                column = int((x - lo) // step)
                level = int((hi - 1 - y) // step)   # 0 at the bottom
                inside_x = (x - lo) - column * step
                inside_y = (hi - 1 - y) - level * step
                gap = step * 0.08
                if level <= column and gap < inside_x < step - gap and gap < inside_y < step - gap:
                    c = colours[column]
            row += bytes(c)
        rows.append(bytes(row))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    with open(out, 'wb') as f:
        f.write(png)

if __name__ == '__main__':
    main()
