"""The control's icon, and its picture in a design tool's toolbox."""
from PIL import Image

import canvas

INK = (36, 78, 140)
PEN = (232, 150, 30)
TOOLBOX_BACKGROUND = (192, 192, 192)


def page_and_pen(size):
    image, pen = canvas.new(256, 256)
    pen.polygon([(36, 12), (156, 12), (204, 60), (204, 244), (36, 244)], canvas.WHITE, INK, 12)
    for y, right in ((76, 140), (116, 168), (156, 140), (196, 104)):
        pen.rectangle((68, y - 7, right, y + 7), INK)
    pen.polygon([(216, 76), (252, 112), (164, 200), (128, 164)], PEN)
    pen.polygon([(128, 164), (164, 200), (112, 216)], canvas.BLACK)
    return image.resize((size, size), Image.LANCZOS)


canvas.save_icon("editor", page_and_pen(32))
canvas.save_bitmap("toolbox", page_and_pen(16).crop((0, 0, 16, 15)), TOOLBOX_BACKGROUND)
