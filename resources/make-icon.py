#!/usr/bin/env python3
"""Draws Sorvane's icon (a magnifier over a page of text) and writes sorvane.ico, or the same
artwork as PNG images for the Linux icon theme.

The icon holds eleven DIB images: 32x32 at 1, 4, 8 and 32 bits per pixel, 16x16 at 4, 8 and 32,
48x48 and 24x24 at 8 and 32. Palette images get an AND mask from the artwork's coverage; the
32-bit images carry straight (not premultiplied) alpha in BGRA and an AND mask as well, which
older shells use. Standard library only, so the build machine needs nothing extra.

Usage: make-icon.py [output.ico]   (default: sorvane.ico beside this script)
       make-icon.py --png FOLDER      (FOLDER/NxN/apps/sorvane.png for each of PNG_SIZES)
"""

import math
import os
import struct
import sys
import zlib

PNG_SIZES = [16, 24, 32, 48, 64, 128, 256]

IMAGES = [(32, 1), (32, 4), (32, 8), (32, 32), (16, 4), (16, 8), (16, 32),
          (48, 8), (48, 32), (24, 8), (24, 32)]

SUPERSAMPLE = 6

PAGE_EDGE = (70, 78, 92)
PAGE_FILL = (255, 255, 255)
TEXT_LINE = (120, 132, 150)
RING = (24, 64, 140)
LENS = (150, 205, 250)
HANDLE = (92, 52, 24)


# --- shapes: each is a function of (x, y) in unit coordinates and of the pixel size in units ----

def page_outline(x, y, px):
    fold = 0.2
    inside = 0.14 <= x <= 0.74 and 0.05 <= y <= 0.9
    return inside and (x - (0.74 - fold)) + (0.05 + fold - y) <= fold


def page_body(x, y, px):
    fold = 0.2
    d = max(px, 0.03)
    inside = 0.14 + d <= x <= 0.74 - d and 0.05 + d <= y <= 0.9 - d
    return inside and (x - (0.74 - fold)) + (0.05 + fold - y) <= fold - 1.5 * d


def text_lines(x, y, px):
    half = max(px * 0.5, 0.028)
    for row, right in ((0.3, 0.56), (0.42, 0.62), (0.54, 0.62), (0.66, 0.5), (0.78, 0.46)):
        if abs(y - row) <= half and 0.24 <= x <= right:
            return True
    return False


LENS_CENTRE = (0.58, 0.56)


def ring(x, y, px):
    r = math.hypot(x - LENS_CENTRE[0], y - LENS_CENTRE[1])
    return r <= 0.27


def lens(x, y, px):
    r = math.hypot(x - LENS_CENTRE[0], y - LENS_CENTRE[1])
    return r <= 0.27 - max(px * 1.2, 0.06)


def text_around_lens(x, y, px):
    # The lines show through the glass but not over the ring around it.
    return text_lines(x, y, px) and (lens(x, y, px) or not ring(x, y, px))


def handle(x, y, px):
    ax, ay, bx, by = 0.76, 0.74, 0.95, 0.93
    t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)
    t = min(1.0, max(0.0, t))
    return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= max(px, 0.075)


# Painted in order. The glass is backed with white so it stays opaque beyond the page's edge, and
# its light tint lets the lines under it show.
LAYERS = [(page_outline, PAGE_EDGE, 1.0), (page_body, PAGE_FILL, 1.0), (handle, HANDLE, 1.0),
          (ring, RING, 1.0), (lens, PAGE_FILL, 1.0), (text_around_lens, TEXT_LINE, 1.0),
          (lens, LENS, 0.45)]


def over(dst, src, alpha):
    """Straight-alpha 'source over destination'; colours are floats 0..255, alpha 0..1."""
    (dr, dg, db, da) = dst
    out_a = alpha + da * (1 - alpha)
    if out_a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(s * alpha + d * da * (1 - alpha)) / out_a for s, d in zip(src, (dr, dg, db))]
    return (mix[0], mix[1], mix[2], out_a)


def render(size):
    """Returns rows top to bottom of (r, g, b, a) with r, g, b in 0..255 and a in 0..1."""
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SUPERSAMPLE):
                for si in range(SUPERSAMPLE):
                    x = (i + (si + 0.5) / SUPERSAMPLE) * px
                    y = (j + (sj + 0.5) / SUPERSAMPLE) * px
                    colour = (0.0, 0.0, 0.0, 0.0)
                    for shape, rgb, alpha in LAYERS:
                        if shape(x, y, px):
                            colour = over(colour, rgb, alpha)
                    # Accumulate premultiplied so edges average correctly.
                    acc[0] += colour[0] * colour[3]
                    acc[1] += colour[1] * colour[3]
                    acc[2] += colour[2] * colour[3]
                    acc[3] += colour[3]
            n = SUPERSAMPLE * SUPERSAMPLE
            a = acc[3] / n
            if a == 0:
                row.append((0, 0, 0, 0.0))
            else:
                row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a))
        rows.append(row)
    return rows


# --- palettes ----------------------------------------------------------------------------------

PALETTE_1 = [(0, 0, 0), (255, 255, 255)]

# The standard Windows 16-colour palette.
PALETTE_4 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette_8():
    """A 6x6x6 colour cube followed by a ramp of greys, 256 entries in all."""
    steps = [0, 51, 102, 153, 204, 255]
    cube = [(r, g, b) for r in steps for g in steps for b in steps]
    greys = [(v, v, v) for v in (round(255 * k / 41) for k in range(1, 41))]
    return cube + greys


def nearest(palette, rgb):
    return min(range(len(palette)),
               key=lambda k: sum((p - c) ** 2 for p, c in zip(palette[k], rgb)))


def nearest_1bpp(rgb):
    return 1 if 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2] >= 128 else 0


# --- DIB writing -------------------------------------------------------------------------------

def row_bytes(bits_per_row):
    return ((bits_per_row + 31) // 32) * 4


def pack_indices(indices, bpp):
    out = bytearray(row_bytes(len(indices) * bpp))
    per_byte = 8 // bpp
    for n, value in enumerate(indices):
        shift = 8 - bpp * (n % per_byte + 1)
        out[n // per_byte] |= value << shift
    return bytes(out)


def and_mask_row(pixels):
    opaque = [0 if a >= 0.5 else 1 for (_, _, _, a) in pixels]
    return pack_indices(opaque, 1)


def dib(size, bpp, pixels):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bpp, 0, 0, 0, 0, 0, 0)
    xor_rows, and_rows = [], []
    if bpp == 32:
        palette = b''
        for row in reversed(pixels):
            xor_rows.append(b''.join(
                struct.pack('BBBB', round(b), round(g), round(r), round(a * 255))
                if round(a * 255) else b'\0\0\0\0' for (r, g, b, a) in row))
            and_rows.append(and_mask_row(row))
    else:
        colours = {1: PALETTE_1, 4: PALETTE_4, 8: palette_8()}[bpp]
        palette = b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in colours)
        pick = nearest_1bpp if bpp == 1 else (lambda rgb: nearest(colours, rgb))
        for row in reversed(pixels):
            # Transparent pixels are black in the XOR image so the AND mask shows the background.
            indices = [pick((r, g, b)) if a >= 0.5 else 0 for (r, g, b, a) in row]
            xor_rows.append(pack_indices(indices, bpp))
            and_rows.append(and_mask_row(row))
    return header + palette + b''.join(xor_rows) + b''.join(and_rows)


def build_icon():
    rendered = {}
    images = []
    for size, bpp in IMAGES:
        if size not in rendered:
            rendered[size] = render(size)
        images.append((size, bpp, dib(size, bpp, rendered[size])))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for size, bpp, blob in images:
        colours = (1 << bpp) if bpp < 8 else 0
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, colours, 0, 1, bpp, len(blob),
                               offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


# --- PNG writing -------------------------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))


def build_png(size):
    """An 8-bit RGBA PNG of the artwork at size x size, straight alpha."""
    raw = bytearray()
    for row in render(size):
        raw.append(0)  # filter type None
        for (r, g, b, a) in row:
            alpha = round(a * 255)
            raw += bytes((round(r), round(g), round(b), alpha)) if alpha else b'\0\0\0\0'
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header) +
            png_chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + png_chunk(b'IEND', b''))


def write_pngs(folder):
    for size in PNG_SIZES:
        target = os.path.join(folder, f'{size}x{size}', 'apps')
        os.makedirs(target, exist_ok=True)
        with open(os.path.join(target, 'sorvane.png'), 'wb') as out:
            out.write(build_png(size))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == '--png':
        write_pngs(sys.argv[2])
        return
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'sorvane.ico')
    with open(target, 'wb') as out:
        out.write(build_icon())


if __name__ == '__main__':
    main()
