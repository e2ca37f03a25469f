#!/usr/bin/env python3
"""Draws the program's pictures: the window icon (images/quenmark.ico), the
splash and background picture (images/RX.png), and the same icon as the desktop's
menu shows it (packaging/icons/<size>.png, installed into the icon theme).
Standard library only.

Run from anywhere: python3 resources/tools/make_images.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "images")
DESKTOP_ICONS = os.path.join(HERE, "..", "..", "packaging", "icons")
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


class Canvas:
    """RGBA floats in 0..1, shapes drawn with one-pixel anti-aliased edges."""

    def __init__(self, w, h, rgba=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(rgba) for _ in range(w * h)]

    def blend(self, x, y, rgba, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = rgba[3] * min(cover, 1.0)
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (rgba[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, dist, box, rgba):
        """dist(x, y) is a signed distance in pixels (negative inside)."""
        x0, y0, x1, y1 = (int(math.floor(v)) for v in box)
        for y in range(max(0, y0 - 1), min(self.h, y1 + 2)):
            for x in range(max(0, x0 - 1), min(self.w, x1 + 2)):
                d = dist(x + 0.5, y + 0.5)
                self.blend(x, y, rgba, 0.5 - d)

    def fill(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y * self.w + x] = list(fn(x, y))

    def rows(self):
        for y in range(self.h):
            yield [tuple(max(0, min(255, int(round(c * 255)))) for c in self.px[y * self.w + x])
                   for x in range(self.w)]


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke(c, pts, width, rgba):
    r = width / 2
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        box = (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)
        c.shape(lambda x, y, ax=ax, ay=ay, bx=bx, by=by: seg_dist(x, y, ax, ay, bx, by) - r, box, rgba)


def arc_points(cx, cy, rx, ry, a0, a1, n=40):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def capsule(c, ax, ay, bx, by, radius, rgba):
    box = (min(ax, bx) - radius, min(ay, by) - radius, max(ax, bx) + radius, max(ay, by) + radius)
    c.shape(lambda x, y: seg_dist(x, y, ax, ay, bx, by) - radius, box, rgba)


def half_capsule(c, ax, ay, bx, by, radius, rgba, first):
    """One coloured half of a two-tone capsule (split at its middle)."""
    mx, my = (ax + bx) / 2, (ay + by) / 2
    dx, dy = bx - ax, by - ay

    def dist(x, y):
        d = seg_dist(x, y, ax, ay, bx, by) - radius
        side = ((x - mx) * dx + (y - my) * dy) / math.hypot(dx, dy)
        cut = side if first else -side  # positive on the other half
        return max(d, cut)

    box = (min(ax, bx) - radius, min(ay, by) - radius, max(ax, bx) + radius, max(ay, by) + radius)
    c.shape(dist, box, rgba)


def rounded_rect(c, x0, y0, x1, y1, r, rgba):
    def dist(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        outside = math.hypot(qx, qy) - r
        if qx == 0 and qy == 0:
            return -min(x - x0, x1 - x, y - y0, y1 - y)
        return outside
    c.shape(dist, (x0, y0, x1, y1), rgba)


def png_bytes(c):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in c.rows())

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", c.w, c.h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp_icon_entry(c):
    """A 32-bit BGRA device-independent bitmap with its AND mask, as an icon holds it."""
    header = struct.pack("<IiiHHIIiiII", 40, c.w, c.h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = list(c.rows())
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((c.w + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def draw_icon(size):
    """A blue and white capsule across a green rounded square with a white cross."""
    c = Canvas(size, size)
    s = size / 32.0
    rounded_rect(c, 1 * s, 1 * s, 31 * s, 31 * s, 6 * s, (0.13, 0.55, 0.35, 1))
    stroke(c, [(16 * s, 6 * s), (16 * s, 26 * s)], 4.5 * s, (1, 1, 1, 0.35))
    stroke(c, [(6 * s, 16 * s), (26 * s, 16 * s)], 4.5 * s, (1, 1, 1, 0.35))
    ax, ay, bx, by, r = 9 * s, 23 * s, 23 * s, 9 * s, 5.2 * s
    capsule(c, ax, ay, bx, by, r + 1.0 * s, (0.05, 0.15, 0.3, 1))
    half_capsule(c, ax, ay, bx, by, r, (0.12, 0.36, 0.85, 1), True)
    half_capsule(c, ax, ay, bx, by, r, (0.97, 0.97, 0.97, 1), False)
    stroke(c, [(ax + 1.5 * s, ay - 3.6 * s), (ax + 4.5 * s, ay - 6.4 * s)], 1.4 * s, (1, 1, 1, 0.6))
    return c


def write_icon(path, sizes=(16, 32, 48)):
    entries = [(n, bmp_icon_entry(draw_icon(n))) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for n, data in entries:
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(d for _, d in entries)
    with open(path, "wb") as f:
        f.write(out)


def draw_rx(w=264, h=380):
    """The prescription sign on a pale blue card with a capsule below it."""
    c = Canvas(w, h)
    top, bottom = (0.86, 0.91, 1.0), (0.62, 0.72, 0.95)
    c.fill(lambda x, y: tuple(top[i] + (bottom[i] - top[i]) * y / h for i in range(3)) + (1,))
    rounded_rect(c, 14, 14, w - 14, h - 14, 18, (1, 1, 1, 0.85))
    ink = (0.1, 0.17, 0.45, 1)
    pen = 16
    # R: stem, bowl, leg
    stroke(c, [(70, 70), (70, 250)], pen, ink)
    stroke(c, [(62, 70), (120, 70)] + arc_points(120, 115, 48, 45, -math.pi / 2, math.pi / 2)[1:] + [(70, 160)],
           pen, ink)
    stroke(c, [(110, 160), (200, 262)], pen, ink)
    # x through the leg
    stroke(c, [(200, 195), (140, 262)], pen, ink)
    # capsule
    capsule(c, 70, 318, 194, 318, 20, (0.45, 0.5, 0.68, 1))
    half_capsule(c, 70, 318, 194, 318, 18, (0.85, 0.2, 0.2, 1), True)
    half_capsule(c, 70, 318, 194, 318, 18, (0.98, 0.98, 0.98, 1), False)
    stroke(c, [(78, 308), (120, 308)], 4, (1, 1, 1, 0.7))
    return c


def main():
    os.makedirs(IMAGES, exist_ok=True)
    write_icon(os.path.join(IMAGES, "quenmark.ico"))
    with open(os.path.join(IMAGES, "RX.png"), "wb") as f:
        f.write(png_bytes(draw_rx()))
    os.makedirs(DESKTOP_ICONS, exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        with open(os.path.join(DESKTOP_ICONS, "%d.png" % size), "wb") as f:
            f.write(png_bytes(draw_icon(size)))


if __name__ == "__main__":
    main()
