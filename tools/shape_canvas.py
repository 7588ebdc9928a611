"""RGBA canvases with anti-aliased shapes and their PNG and icon bytes, for the image generators
that draw the programs' artwork at build time (kelvane/res/make_art.py,
resources/make_skin_images.py, tools/make_program_icon.py)."""
import math
import struct
import zlib


class Canvas:
    """RGBA pixels with anti-aliased shapes drawn by 4x4 supersampling."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def shape(self, inside, colour, alpha=255, solid=lambda x, y: False, box=None):
        """Paints every pixel by the share of its 16 sample points for which inside(x, y);
        solid(x, y) may tell pixels that lie wholly inside, which need no sampling, and box
        (x0, y0, x1, y1) the bounds outside which no point is inside."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, math.floor(y0)), min(self.height, math.ceil(y1) + 1)):
            for x in range(max(0, math.floor(x0)), min(self.width, math.ceil(x1) + 1)):
                if solid(x, y):
                    hits = 16
                else:
                    hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4)
                               for i in range(4) for j in range(4))
                if hits:
                    self.blend(x, y, colour, alpha * hits / 16)

    def blend(self, x, y, colour, alpha):
        pixel = self.pixels[y * self.width + x]
        a = alpha / 255
        out_alpha = a + pixel[3] / 255 * (1 - a)
        for c in range(3):
            under = pixel[c] * pixel[3] / 255 * (1 - a)
            pixel[c] = round((colour[c] * a + under) / out_alpha) if out_alpha else 0
        pixel[3] = round(out_alpha * 255)

    def circle(self, cx, cy, r, colour, alpha=255):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, alpha,
                   box=(cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, colour, alpha=255, lower_half=False):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r
                   and (not lower_half or y >= cy), colour, alpha,
                   box=(cx - r, cy - r, cx + r, cy + r))

    def rect(self, x0, y0, x1, y1, colour, alpha=255, radius=0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        def solid(x, y):
            return (x0 <= x and x + 1 <= x1 and y0 <= y and y + 1 <= y1
                    and (x0 + radius <= x and x + 1 <= x1 - radius
                         or y0 + radius <= y and y + 1 <= y1 - radius))
        self.shape(inside, colour, alpha, solid, box=(x0, y0, x1, y1))

    def line(self, xa, ya, xb, yb, width, colour, alpha=255):
        length = math.hypot(xb - xa, yb - ya)

        def inside(x, y):
            t = max(0, min(1, ((x - xa) * (xb - xa) + (y - ya) * (yb - ya)) / length ** 2))
            return math.hypot(x - (xa + t * (xb - xa)), y - (ya + t * (yb - ya))) <= width / 2
        w = width / 2
        self.shape(inside, colour, alpha,
                   box=(min(xa, xb) - w, min(ya, yb) - w, max(xa, xb) + w, max(ya, yb) + w))

    def triangle(self, points, colour, alpha=255):
        (ax, ay), (bx, by), (cx, cy) = points

        def side(px, py, qx, qy, x, y):
            return (qx - px) * (y - py) - (qy - py) * (x - px)

        def inside(x, y):
            d = (side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y))
            return all(v >= 0 for v in d) or all(v <= 0 for v in d)
        self.shape(inside, colour, alpha)

    def rows(self):
        return [self.pixels[y * self.width:(y + 1) * self.width] for y in range(self.height)]


def png_bytes(canvas):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in canvas.rows())
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_bytes(canvases):
    """An .ico with one image per canvas: a 256-pixel one as PNG (as Windows stores the large
    views' image), the others as 32-bit DIBs (colour plus AND mask)."""
    images = []
    for canvas in canvases:
        if canvas.width >= 256:
            images.append((canvas, png_bytes(canvas)))
            continue
        colour = b"".join(bytes((b, g, r, a)) for row in reversed(canvas.rows())
                          for r, g, b, a in row)
        mask_stride = ((canvas.width + 31) // 32) * 4
        mask = b"\0" * (mask_stride * canvas.height)
        info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 32, 0,
                           len(colour) + len(mask), 0, 0, 0, 0)
        images.append((canvas, info + colour + mask))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for canvas, image in images:
        entries += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32,
                               len(image), offset + len(data))
        data += image
    return directory + entries + data
