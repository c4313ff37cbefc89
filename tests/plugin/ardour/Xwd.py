#!/usr/bin/env python3
"""Reads a window dump of xwd (24-bit true colour, Z pixmap) as Xvfb writes it.
Usage: Xwd.py FILE.xwd png OUT.png    writes the picture as PNG
       Xwd.py FILE.xwd probe X Y ...  prints each pixel as RRGGBB, one a line
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        raise SystemExit('only 32-bit pixels are read, not %d' % bits_per_pixel)
    start = header_size + 12 * ncolors
    order = '<' if byte_order == 0 else '>'

    def pixel(x, y):
        offset = start + y * bytes_per_line + 4 * x
        return struct.unpack(order + 'I', data[offset:offset + 4])[0] & 0xffffff

    return width, height, pixel


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            p = pixel(x, y)
            rows += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(rows))) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main():
    width, height, pixel = read_xwd(sys.argv[1])
    if sys.argv[2] == 'png':
        write_png(sys.argv[3], width, height, pixel)
    else:
        numbers = [int(v) for v in sys.argv[3:]]
        for x, y in zip(numbers[0::2], numbers[1::2]):
            print('%06x' % pixel(x, y) if 0 <= x < width and 0 <= y < height else 'outside')


if __name__ == '__main__':
    main()
