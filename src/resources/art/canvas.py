"""What the scripts that draw the editor's bitmaps, cursors and icons share. Their one argument is the output folder."""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

OUTPUT = Path(sys.argv[1])
OUTPUT.mkdir(parents=True, exist_ok=True)

# The colour that the editor takes as transparent in a bitmap without alpha.
MASK = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def new(width, height, colour=(0, 0, 0, 0)):
    """A picture, transparent unless a colour is given, and a pen for it."""
    image = Image.new("RGBA", (width, height), colour)
    return image, ImageDraw.Draw(image)


def silk(name):
    """A 16 x 16 icon of the Silk set."""
    return Image.open(next(Path("/usr/share/icons/silk").rglob(f"{name}.png"))).convert("RGBA")


def font(size, face="liberation/LiberationSans-Regular"):
    return ImageFont.truetype(f"/usr/share/fonts/truetype/{face}.ttf", size)


def strip(images):
    """Pictures of one size, side by side."""
    width, height = images[0].size
    result, _ = new(width * len(images), height)
    for index, image in enumerate(images):
        result.paste(image, (index * width, 0))
    return result


def grid(cells, columns):
    """Pictures of one size, row by row."""
    width, height = cells[0].size
    image, _ = new(width * columns, height * ((len(cells) + columns - 1) // columns))
    for index, cell in enumerate(cells):
        image.paste(cell, (index % columns * width, index // columns * height))
    return image


def save_bitmap(name, image, background=WHITE):
    """A 24-bit bitmap, with the background showing where the picture is transparent."""
    flat, _ = new(*image.size, background)
    flat.alpha_composite(image.convert("RGBA"))
    flat.convert("RGB").save(OUTPUT / f"{name}.bmp")


def save_alpha_bitmap(name, image):
    """A 32-bit bitmap with straight alpha."""
    image.convert("RGBA").save(OUTPUT / f"{name}.bmp")


def save_icon(name, image):
    image.save(OUTPUT / f"{name}.ico", sizes=[image.size], bitmap_format="bmp")


def save_cursor(name, image, hot_spot):
    """A black and white cursor from a 32 x 32 picture; what is transparent there lets the screen through."""
    flipped = image.convert("RGBA").transpose(Image.FLIP_TOP_BOTTOM)
    clear = flipped.getchannel("A").point(lambda alpha: 255 * (alpha < 128), "1")
    white = flipped.convert("L").point(lambda grey: 255 * (grey >= 128), "1")
    white.paste(0, mask=clear)
    width, height = image.size
    data = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 1, 0, 0, 0, 0, 2, 0)
    data += bytes([0, 0, 0, 0, 255, 255, 255, 0]) + white.tobytes() + clear.tobytes()
    header = struct.pack("<HHHBBBBHHII", 0, 2, 1, width, height, 0, 0, *hot_spot, len(data), 22)
    (OUTPUT / f"{name}.cur").write_bytes(header + data)


def pixels(rows, colours):
    """A picture from lines of text, one character a pixel. A character without a colour is transparent."""
    rows = rows.split()
    image, pen = new(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, character in enumerate(row):
            if character in colours:
                pen.point((x, y), colours[character])
    return image


def save_masked_bitmap(name, image, matte):
    """A 24-bit bitmap with MASK where the picture is mostly transparent. Soft edges are blended with the matte."""
    flat, _ = new(*image.size, matte)
    flat.alpha_composite(image)
    flat.paste(MASK, mask=image.getchannel("A").point(lambda alpha: 255 * (alpha < 56)))
    save_bitmap(name, flat)


class Sketch:
    """Smooth figures on a small picture. Coordinates name pixels, and may have fractions."""

    SCALE = 8

    def __init__(self, width, height):
        self.size = (width, height)
        self.image, self.pen = new(width * self.SCALE, height * self.SCALE)

    def _centres(self, points):
        return [((x + 0.5) * self.SCALE - 0.5, (y + 0.5) * self.SCALE - 0.5) for x, y in points]

    def _box(self, box):
        left, top, right, bottom = (round(value * self.SCALE) for value in box)
        return left, top, right + self.SCALE - 1, bottom + self.SCALE - 1

    def line(self, points, ink, width=1):
        self.pen.line(self._centres(points), ink, round(width * self.SCALE), "curve")
        return self

    def polygon(self, points, fill, ink=None):
        self.pen.polygon(self._centres(points), fill)
        return self.line(points + points[:2], ink) if ink else self

    def rectangle(self, box, fill, ink=None, radius=0):
        self.pen.rounded_rectangle(self._box(box), radius * self.SCALE, fill, ink, self.SCALE)
        return self

    def ellipse(self, box, fill, ink=None):
        self.pen.ellipse(self._box(box), fill, ink, self.SCALE)
        return self

    def arc(self, box, start, end, ink):
        self.pen.arc(self._box(box), start, end, ink, self.SCALE)
        return self

    def pie(self, box, start, end, fill, ink):
        self.pen.pieslice(self._box(box), start, end, fill, ink, self.SCALE)
        return self

    def finish(self):
        return self.image.resize(self.size, Image.BOX)
