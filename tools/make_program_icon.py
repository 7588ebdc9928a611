#!/usr/bin/env python3
"""Draws the program icon of Doravel or connect as an .ico with 16, 32, 48 and 256 pixel images.

    make_program_icon.py doravel|connect OUTPUT.ico

Kelvane's icon comes from kelvane/res/make_art.py.
"""
import math
import pathlib
import sys

from shape_canvas import Canvas, icon_bytes

GREEN = (43, 172, 57)
WHITE = (255, 255, 255)


def gear(size):
    """Doravel, the settings tool: a white gear on a round green badge."""
    c = Canvas(size, size)
    s = size / 16
    c.circle(size / 2, size / 2, size / 2 - 0.25, GREEN)
    for tooth in range(8):
        angle = tooth * math.pi / 4
        dx, dy = math.cos(angle), math.sin(angle)
        c.line(8 * s + 3 * s * dx, 8 * s + 3 * s * dy, 8 * s + 5 * s * dx, 8 * s + 5 * s * dy,
               1.8 * s, WHITE)
    c.ring(8 * s, 8 * s, 4.2 * s, 2.2 * s, WHITE)
    return c


def emblem(size):
    """connect: its tray emblem, a green ring round a green dot."""
    c = Canvas(size, size)
    c.ring(size / 2, size / 2, size * 0.45, size * 0.09, GREEN)
    c.circle(size / 2, size / 2, size * 0.18, GREEN)
    return c


def main():
    draw = {"doravel": gear, "connect": emblem}[sys.argv[1]]
    pathlib.Path(sys.argv[2]).write_bytes(icon_bytes([draw(n) for n in (16, 32, 48, 256)]))


if __name__ == "__main__":
    main()
