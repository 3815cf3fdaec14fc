#!/usr/bin/env python3
"""Writes the program's bitmaps (docs/bitmaps.md) as BMP files into this folder: run it again after a
change and commit the images with it.

Images that the controls draw with black as the transparent colour (the slider, the check boxes, the
About button) use pure black for what must not show; everything they show avoids pure black. The
activity icons are drawn with white as the transparent colour and stand on white; the stars are copied
opaque and stand on white as well."""

import math
import os
import struct
import sys

BLACK = (0, 0, 0)  # the transparent colour of the slider, check box and button images
WHITE = (255, 255, 255)
INK = (16, 16, 16)  # the darkest colour that still shows where black is the key
GREY = (128, 128, 128)
LIGHT = (224, 224, 224)
RED = (220, 0, 0)
YELLOW = (255, 210, 0)
GOLD = (200, 140, 0)
BLUE = (40, 90, 200)
DARK_BLUE = (20, 40, 120)
GREEN = (30, 160, 60)


class Image:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills left..right-1 by top..bottom-1."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, colour)

    def frame(self, left, top, right, bottom, light, dark):
        """A one-pixel bevel: light on the top and left edges, dark on the bottom and right ones."""
        for x in range(left, right):
            self.set(x, top, light)
            self.set(x, bottom - 1, dark)
        for y in range(top, bottom):
            self.set(left, y, light)
            self.set(right - 1, y, dark)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.set(round(x) + dx, round(y) + dy, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.set(x, y, colour)

    def arc(self, cx, cy, radius, thickness, start_deg, end_deg, colour):
        """A ring between radius - thickness and radius, between two angles (0 is east, counter-clockwise)."""
        for y in range(self.height):
            for x in range(self.width):
                dx, dy = x + 0.5 - cx, cy - (y + 0.5)
                distance = math.hypot(dx, dy)
                angle = math.degrees(math.atan2(dy, dx)) % 360
                if radius - thickness <= distance <= radius and start_deg <= angle <= end_deg:
                    self.set(x, y, colour)

    def polygon(self, points, colour):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, colour)


def inside(points, px, py):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def cross_out(image):
    """The red diagonal that marks a checked (switched off or hidden) state."""
    image.line(1, 1, image.width - 3, image.height - 3, RED, 2)
    image.line(image.width - 3, 1, 1, image.height - 3, RED, 2)


# The slider: a sunken groove with tick marks on a transparent ground, and a thumb that stands out at
# rest and looks pushed in (darker, bevel reversed, grip shifted) while it is dragged.
def slider_track():
    image = Image(80, 30, BLACK)
    image.rect(6, 13, 74, 17, LIGHT)
    image.frame(6, 13, 74, 17, GREY, WHITE)
    for x in (10, 25, 40, 55, 70):
        image.rect(x, 21, x + 1, 25, GREY)
    return image


def slider_thumb(pressed):
    image = Image(20, 30, BLACK)
    face = BLUE if pressed else LIGHT
    image.rect(3, 2, 17, 28, face)
    if pressed:
        image.frame(3, 2, 17, 28, DARK_BLUE, WHITE)
        image.frame(4, 3, 16, 27, INK, face)
    else:
        image.frame(3, 2, 17, 28, WHITE, INK)
        image.frame(4, 3, 16, 27, WHITE, GREY)
    shift = 1 if pressed else 0
    grip = WHITE if pressed else GREY
    for y in (11, 14, 17):
        image.rect(7 + shift, y + shift, 13 + shift, y + 1 + shift, grip)
    return image


# The check box images, 16 x 16 on a transparent ground: the thing the switch is about, crossed out in
# red when the box is checked (hidden, silent, off).
def padlock(checked):
    image = Image(16, 16, BLACK)
    image.arc(8, 7, 5, 2, 0, 180, GREY)
    image.rect(3, 7, 13, 15, GOLD)
    image.frame(3, 7, 13, 15, YELLOW, (120, 80, 0))
    image.rect(7, 9, 9, 13, INK)
    if checked:
        cross_out(image)
    return image


def speaker(checked):
    image = Image(16, 16, BLACK)
    image.rect(1, 6, 4, 10, LIGHT)
    image.polygon([(4, 6), (8, 2), (8, 14), (4, 10)], LIGHT)
    if checked:
        cross_out(image)
    else:
        image.arc(8, 8, 4, 1, 0, 50, GREEN)
        image.arc(8, 8, 4, 1, 310, 360, GREEN)
        image.arc(8, 8, 7, 1, 0, 45, GREEN)
        image.arc(8, 8, 7, 1, 315, 360, GREEN)
    return image


def peers(checked):
    """Two people side by side: the ad hoc peers."""
    image = Image(16, 16, BLACK)
    for cx, colour in ((5, BLUE), (11, GREEN)):
        image.disc(cx, 4.5, 2.5, colour)
        image.rect(cx - 3, 8, cx + 3, 14, colour)
    if checked:
        cross_out(image)
    return image


def satellite(checked):
    image = Image(16, 16, BLACK)
    image.rect(6, 6, 10, 10, LIGHT)
    image.rect(1, 7, 6, 9, BLUE)
    image.rect(10, 7, 15, 9, BLUE)
    image.line(8, 10, 8, 13, LIGHT)
    image.arc(8, 15, 4, 1, 20, 160, GREEN)
    if checked:
        cross_out(image)
    return image


# The About button: a white "i" on a blue disc, on a transparent ground.
def about():
    image = Image(16, 15, BLACK)
    image.disc(8, 7.5, 7, BLUE)
    image.rect(7, 3, 9, 5, WHITE)
    image.rect(7, 6, 9, 12, WHITE)
    image.rect(6, 11, 10, 12, WHITE)
    return image


# The activity indicator, 42 x 42 on white: an antenna sending radio waves while scanning, a yellow
# warning triangle when the adapter cannot scan.
def antenna():
    image = Image(42, 42, WHITE)
    image.polygon([(21, 18), (14, 40), (17, 40), (21, 28), (25, 40), (28, 40)], DARK_BLUE)
    image.disc(21, 16, 3, RED)
    for radius in (9, 14, 19):
        image.arc(21, 16, radius, 2, 20, 70, BLUE)
        image.arc(21, 16, radius, 2, 110, 160, BLUE)
    return image


def warning():
    image = Image(42, 42, WHITE)
    image.polygon([(21, 3), (40, 38), (2, 38)], INK)
    image.polygon([(21, 8), (36, 35), (6, 35)], YELLOW)
    image.rect(19, 15, 23, 27, INK)
    image.rect(19, 29, 23, 33, INK)
    return image


# The star before the associated network, yellow with a darker rim, on white.
def star(size):
    image = Image(size, size, WHITE)
    centre = size / 2
    outer, inner = size / 2 - 0.3, size / 5

    def points(r_outer, r_inner):
        result = []
        for i in range(10):
            radius = r_outer if i % 2 == 0 else r_inner
            angle = math.radians(-90 + 36 * i)
            result.append((centre + radius * math.cos(angle), centre + 0.5 + radius * math.sin(angle)))
        return result

    image.polygon(points(outer, inner), GOLD)
    image.polygon(points(outer - 1.2, inner - 0.5), YELLOW)
    return image


def write_bmp(path, image, bits):
    rows = []
    palette = b""
    if bits == 8:
        colours = sorted({c for row in image.pixels for c in row})
        index = {c: i for i, c in enumerate(colours)}
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    for row in reversed(image.pixels):
        if bits == 8:
            data = bytes(index[c] for c in row)
        else:
            data = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        rows.append(data + b"\0" * (-len(data) % 4))
    pixels = b"".join(rows)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, image.width, image.height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)


# id: (file, image, bits per pixel)
BITMAPS = {
    150: ("slider-track.bmp", slider_track(), 24),
    151: ("slider-thumb-dragged.bmp", slider_thumb(True), 24),
    152: ("slider-thumb.bmp", slider_thumb(False), 24),
    153: ("secure-shown.bmp", padlock(False), 24),
    154: ("secure-hidden.bmp", padlock(True), 24),
    155: ("sound-on.bmp", speaker(False), 24),
    156: ("sound-off.bmp", speaker(True), 24),
    158: ("peers-hidden.bmp", peers(True), 8),
    159: ("peers-shown.bmp", peers(False), 8),
    164: ("about.bmp", about(), 24),
    185: ("activity-warning.bmp", warning(), 8),
    186: ("activity-antenna.bmp", antenna(), 8),
    187: ("star-18.bmp", star(18), 8),
    188: ("star-10.bmp", star(10), 24),
    189: ("star-14.bmp", star(14), 24),
    191: ("gps-off.bmp", satellite(True), 24),
    192: ("gps-on.bmp", satellite(False), 24),
}


def main(folder):
    for name, image, bits in BITMAPS.values():
        write_bmp(os.path.join(folder, name), image, bits)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
