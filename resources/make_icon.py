#!/usr/bin/env python3
"""Draw the Lexamber icon and write it as lexamber.ico next to this script.

The picture is an amber rounded square holding a white speech bubble with an
"A" in it (languages) and a dark round badge with a white downward arrow
(installing). Every shape is described by a signed distance function; the
distance gives a smooth coverage value at the edges, so the result is
anti-aliased without any image library. Only the standard library is used.

The output is an ICO file with a single 256 x 256 entry whose image data is
a PNG (8-bit RGBA), which Windows accepts for the 256 size.
"""

import math
import os
import struct
import zlib

SIZE = 256

# Colours (r, g, b), flat.
AMBER = (242, 160, 28)
WHITE = (255, 255, 255)
NAVY = (28, 52, 92)


# ---------------------------------------------------------------------------
# Signed distance functions: negative inside, positive outside, in pixels.
# ---------------------------------------------------------------------------

def sd_round_box(px, py, x0, y0, x1, y1, r):
    """Rounded rectangle spanning (x0, y0)-(x1, y1) with corner radius r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - r


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def sd_polygon(px, py, pts):
    """Exact distance to a simple polygon given as a list of (x, y)."""
    d = (px - pts[0][0]) ** 2 + (py - pts[0][1]) ** 2
    sign = 1.0
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        ex, ey = xj - xi, yj - yi
        wx, wy = px - xi, py - yi
        h = min(max((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0), 1.0)
        bx, by = wx - ex * h, wy - ey * h
        d = min(d, bx * bx + by * by)
        c1 = py >= yi
        c2 = py < yj
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            sign = -sign
        j = i
    return sign * math.sqrt(d)


def coverage(d):
    """Turn a signed distance into a 0..1 pixel coverage (1 px wide ramp)."""
    return min(max(0.5 - d, 0.0), 1.0)


# ---------------------------------------------------------------------------
# The picture: layers painted back to front.
# ---------------------------------------------------------------------------

# Badge with the install arrow, bottom right.
BADGE_X, BADGE_Y, BADGE_R = 186, 186, 54
BADGE_RING = 12  # white gap separating the badge from the bubble

# The "A": two slanted legs meeting in a flat top, and a crossbar.
A_LEFT_LEG = [(58, 136), (86, 136), (114, 46), (86, 46)]
A_RIGHT_LEG = [(142, 136), (114, 136), (86, 46), (114, 46)]
A_BAR = [(74, 98), (126, 98), (126, 118), (74, 118)]

BUBBLE_TAIL = [(50, 132), (104, 132), (36, 202)]
ARROW_HEAD = [(148, 182), (224, 182), (186, 224)]


def layers(px, py):
    """Yield (colour, signed distance) for each layer at point (px, py)."""
    # Background tile.
    yield AMBER, sd_round_box(px, py, 8, 8, 248, 248, 52)

    # Speech bubble: rounded body plus a tail pointing down-left.
    body = sd_round_box(px, py, 26, 26, 204, 160, 36)
    tail = sd_polygon(px, py, BUBBLE_TAIL)
    yield WHITE, min(body, tail)

    # A bold "A" inside the bubble.
    yield AMBER, min(sd_polygon(px, py, A_LEFT_LEG),
                     sd_polygon(px, py, A_RIGHT_LEG),
                     sd_polygon(px, py, A_BAR))

    # White ring, then the dark badge.
    yield WHITE, sd_circle(px, py, BADGE_X, BADGE_Y, BADGE_R + BADGE_RING)
    yield NAVY, sd_circle(px, py, BADGE_X, BADGE_Y, BADGE_R)

    # Downward arrow: a thick shaft and a triangular head.
    shaft = sd_round_box(px, py, 172, 144, 200, 190, 3)
    head = sd_polygon(px, py, ARROW_HEAD)
    yield WHITE, min(shaft, head)


def render():
    """Return the image as rows of straight-alpha RGBA bytes."""
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            # Premultiplied accumulation, painting each layer "over".
            r = g = b = a = 0.0
            for (cr, cg, cb), dist in layers(px, py):
                cov = coverage(dist)
                if cov <= 0.0:
                    continue
                keep = 1.0 - cov
                r = cr * cov + r * keep
                g = cg * cov + g * keep
                b = cb * cov + b * keep
                a = cov + a * keep
            if a > 0.0:
                out = (round(r / a), round(g / a), round(b / a), round(a * 255))
            else:
                out = (0, 0, 0, 0)
            if out[3] == 0:
                out = (0, 0, 0, 0)
            row.extend(out)
        rows.append(bytes(row))
    return rows


# ---------------------------------------------------------------------------
# PNG encoding with per-row filter selection.
# ---------------------------------------------------------------------------

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def filter_row(kind, row, prev, bpp):
    out = bytearray(len(row))
    for i, v in enumerate(row):
        left = row[i - bpp] if i >= bpp else 0
        up = prev[i]
        upleft = prev[i - bpp] if i >= bpp else 0
        if kind == 0:
            pred = 0
        elif kind == 1:
            pred = left
        elif kind == 2:
            pred = up
        elif kind == 3:
            pred = (left + up) // 2
        else:
            pred = paeth(left, up, upleft)
        out[i] = (v - pred) & 0xFF
    return out


def score(data):
    """Sum of absolute values, bytes read as signed (the usual heuristic)."""
    return sum(v if v < 128 else 256 - v for v in data)


def png_chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def encode_png(rows, width, height):
    bpp = 4
    prev = bytes(width * bpp)
    raw = bytearray()
    for row in rows:
        candidates = [(score(f), kind, f)
                      for kind in range(5)
                      for f in [filter_row(kind, row, prev, bpp)]]
        _, kind, best = min(candidates, key=lambda c: (c[0], c[1]))
        raw.append(kind)
        raw.extend(best)
        prev = row
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# ICO container: one 256 x 256 entry holding the PNG.
# ---------------------------------------------------------------------------

def encode_ico(png):
    header = struct.pack("<HHH", 0, 1, 1)          # reserved, type icon, count
    offset = 6 + 16
    entry = struct.pack("<BBBBHHII",
                        0, 0,                       # width, height: 0 = 256
                        0, 0,                       # palette colours, reserved
                        1, 32,                      # planes, bits per pixel
                        len(png), offset)
    return header + entry + png


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    png = encode_png(render(), SIZE, SIZE)
    path = os.path.join(here, "lexamber.ico")
    with open(path, "wb") as f:
        f.write(encode_ico(png))
    print("wrote %s (%d bytes)" % (path, 22 + len(png)))


if __name__ == "__main__":
    main()
