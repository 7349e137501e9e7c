"""The pictures of the object dialogs: arrowheads, shadow directions and wrapping styles."""

import canvas
from canvas import BLACK, WHITE

MENU = (240, 240, 240)
GREY = (128, 128, 128)
OBJECT = (110, 160, 220)
CELL_HEIGHT, MIDDLE = 17, 8

# From the tip into the line, in units of the head's length and width.
TRIANGLE = [(0, 0), (1, -0.5), (1, 0.5)]
HEADS = [
    None, TRIANGLE, [(0, 0), (1, -0.5), (0.75, 0), (1, 0.5)], [(0, 0), (1, -0.5), (0.5, 0), (1, 0.5)],
    [(0, 0), (0.5, -0.5), (1, 0), (0.5, 0.5)], "oval",
]


def arrow(head, cell_width, length=11, width=10):
    """A line with its head on the left."""
    tip = 5
    sketch = canvas.Sketch(cell_width, CELL_HEIGHT)
    sketch.line([(tip + (2 if head else 0), MIDDLE), (cell_width - 6, MIDDLE)], BLACK)
    if head == "oval":
        sketch.ellipse((tip, MIDDLE - 4, tip + 8, MIDDLE + 4), BLACK)
    elif head:
        sketch.polygon([(tip + x * length, MIDDLE + y * width) for x, y in head], BLACK)
    return sketch.finish()


def shadow(across, down):
    image, pen = canvas.new(56, CELL_HEIGHT + 1)
    pen.rectangle((16 + 3 * across, 4 + 2 * down, 39 + 3 * across, 13 + 2 * down), GREY)
    pen.rectangle((16, 4, 39, 13), WHITE, BLACK)
    return image


def wrapping(text_beside, text_over, text_under):
    """Lines of text and an object among them."""
    image, pen = canvas.new(36, 33, WHITE)
    box = (11, 9, 24, 23)
    pen.rectangle((0, 0, 35, 32), outline=GREY)
    pen.rectangle(box, OBJECT)
    for y in range(4, 30, 3):
        if not box[1] - 1 <= y <= box[3] + 1 or text_over or text_under:
            pen.line((3, y, 32, y), BLACK)
        elif text_beside:
            pen.line((3, y, 8, y), BLACK)
            pen.line((27, y, 32, y), BLACK)
    if text_under:
        pen.rectangle(box, OBJECT)
    return image


GRIDS = {
    "start_arrows": canvas.grid([arrow(head, 72) for head in HEADS], 1),
    "end_arrows": canvas.grid([arrow(head, 72).rotate(180) for head in HEADS], 1),
    "arrow_sizes": canvas.grid([arrow(TRIANGLE, 44, long, wide) for long in (6, 10, 18) for wide in (5, 9, 15)], 3),
    "shadow_directions": canvas.grid([shadow(*way) for way in ((0, 0), (1, 1), (-1, 1), (1, -1), (-1, -1))], 1),
}
for name, image in GRIDS.items():
    canvas.save_masked_bitmap(name, image, MENU)

canvas.save_bitmap("wrap_around", wrapping(text_beside=True, text_over=False, text_under=False))
canvas.save_bitmap("wrap_top_bottom", wrapping(text_beside=False, text_over=False, text_under=False))
canvas.save_bitmap("wrap_behind", wrapping(text_beside=False, text_over=True, text_under=False))
canvas.save_bitmap("wrap_in_front", wrapping(text_beside=False, text_over=False, text_under=True))
