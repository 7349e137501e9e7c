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
