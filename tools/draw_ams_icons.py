#!/usr/bin/env python3
"""Draws the application manager's built-in icons into native/ams/icons.

Each icon is a few filled shapes, sampled 4 x 4 times per pixel for smooth
edges, written as an 8-bit RGBA PNG. Run it again after changing a drawing:
    python3 tools/draw_ams_icons.py
"""
import math
import os
import struct
import zlib

SAMPLES = 4


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(self, inside, color):
        """Paints color where inside(x, y) holds, x and y in 0..1 of the icon."""
        n = self.size
        for py in range(n):
            for px in range(n):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = (px + (sx + 0.5) / SAMPLES) / n
                        y = (py + (sy + 0.5) / SAMPLES) / n
                        hits += inside(x, y)
                if hits:
                    self.blend(px, py, color, hits / (SAMPLES * SAMPLES))

    def blend(self, px, py, color, coverage):
        r, g, b = color
        dr, dg, db, da = self.pixels[py][px]
        a = coverage + da / 255 * (1 - coverage)
        mix = lambda s, d: round((s * coverage + d * da / 255 * (1 - coverage)) / a)
        self.pixels[py][px] = (mix(r, dr), mix(g, dg), mix(b, db), round(a * 255))

    def png(self):
        rows = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            (xi, yi), (xj, yj) = points[i], points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def stroke(x0, y0, x1, y1, width):
    """A straight band of that width from one point to the other."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


INK = (40, 48, 64)
BLUE = (46, 110, 200)
LIGHT_BLUE = (150, 190, 240)
GREEN = (56, 160, 72)
ORANGE = (236, 150, 40)
YELLOW = (244, 200, 70)
DARK_YELLOW = (200, 150, 40)
RED = (200, 60, 50)
WHITE = (255, 255, 255)
GREY = (130, 136, 150)


def application(c, x0, y0, x1, y1):
    """A window with a title bar: one MIDlet."""
    c.fill(rect(x0, y0, x1, y1), INK)
    c.fill(rect(x0 + 0.07, y0 + 0.2, x1 - 0.07, y1 - 0.07), LIGHT_BLUE)
    c.fill(rect(x0 + 0.07, y0 + 0.06, x0 + 0.17, y0 + 0.13), ORANGE)


def single(size):
    c = Canvas(size)
    application(c, 0.1, 0.12, 0.9, 0.88)
    return c


def suite(size):
    c = Canvas(size)
    application(c, 0.3, 0.04, 0.96, 0.6)
    application(c, 0.04, 0.4, 0.7, 0.96)
    return c


def folder(size, front, back):
    c = Canvas(size)
    c.fill(polygon([(0.06, 0.18), (0.4, 0.18), (0.48, 0.28), (0.94, 0.28), (0.94, 0.86), (0.06, 0.86)]), back)
    c.fill(polygon([(0.06, 0.4), (0.94, 0.4), (0.94, 0.86), (0.06, 0.86)]), front)
    return c


def hourglass(size):
    c = Canvas(size)
    c.fill(rect(0.2, 0.06, 0.8, 0.14), INK)
    c.fill(rect(0.2, 0.86, 0.8, 0.94), INK)
    c.fill(polygon([(0.26, 0.14), (0.74, 0.14), (0.53, 0.5), (0.74, 0.86), (0.26, 0.86), (0.47, 0.5)]), GREY)
    c.fill(polygon([(0.34, 0.22), (0.66, 0.22), (0.5, 0.46)]), YELLOW)
    c.fill(polygon([(0.5, 0.62), (0.7, 0.84), (0.3, 0.84)]), YELLOW)
    return c


def check(size, background):
    c = Canvas(size)
    c.fill(circle(0.5, 0.5, 0.46), background)
    c.fill(either(stroke(0.26, 0.52, 0.44, 0.7, 0.12), stroke(0.42, 0.7, 0.76, 0.32, 0.12)), WHITE)
    return c


def cross(size, background):
    """An error: a white cross on a disc."""
    c = Canvas(size)
    c.fill(circle(0.5, 0.5, 0.46), background)
    c.fill(either(stroke(0.32, 0.32, 0.68, 0.68, 0.12), stroke(0.68, 0.32, 0.32, 0.68, 0.12)), WHITE)
    return c


def gear(size):
    c = Canvas(size)
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        teeth.append(stroke(0.5 + 0.2 * ca, 0.5 + 0.2 * sa, 0.5 + 0.46 * ca, 0.5 + 0.46 * sa, 0.16))
    c.fill(either(circle(0.5, 0.5, 0.36), *teeth), GREY)
    c.fill(circle(0.5, 0.5, 0.14), WHITE)
    return c


def logo(size):
    """The start picture: a V between two arcs."""
    c = Canvas(size)
    c.fill(ring(0.5, 0.5, 0.48, 0.42), BLUE)
    c.fill(polygon([(0.22, 0.26), (0.36, 0.26), (0.5, 0.62), (0.64, 0.26), (0.78, 0.26), (0.56, 0.78),
                    (0.44, 0.78)]), BLUE)
    return c


def power(size):
    """The end picture: the power sign."""
    c = Canvas(size)
    arc = ring(0.5, 0.54, 0.36, 0.26)
    gap = polygon([(0.5, 0.54), (0.22, 0.0), (0.78, 0.0)])
    c.fill(lambda x, y: arc(x, y) and not gap(x, y), RED)
    c.fill(rect(0.45, 0.08, 0.55, 0.52), RED)
    return c


def play(size):
    """The run picture: a start arrow in a circle."""
    c = Canvas(size)
    c.fill(circle(0.5, 0.5, 0.46), GREEN)
    c.fill(polygon([(0.38, 0.28), (0.76, 0.5), (0.38, 0.72)]), WHITE)
    return c


ICONS = {
    "_suite_8.png": lambda: suite(16),
    "_single_8.png": lambda: single(16),
    "_folder_8.png": lambda: folder(16, YELLOW, DARK_YELLOW),
    "_folder_8_2.png": lambda: folder(16, LIGHT_BLUE, BLUE),
    "_dt_8.png": lambda: hourglass(24),
    "_dukeok_8.png": lambda: check(32, BLUE),
    "_error_8.png": lambda: cross(32, RED),
    "_compiling.png": lambda: gear(32),
    "_logo_8.png": lambda: logo(96),
    "_end_ams_8.png": lambda: power(64),
    "_start_8.png": lambda: play(64),
    "_ack_8.png": lambda: check(64, GREEN),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "native", "ams", "icons")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
