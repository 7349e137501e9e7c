"""The presets of the Columns dialog: a page with one, two or three columns, or two of unequal width."""

from canvas import BLACK, WHITE, new, save_bitmap

WIDTH, HEIGHT = 36, 44
TEXT = (128, 128, 128)
PAGE = (2, 2, WIDTH - 3, HEIGHT - 3)
INSIDE = (6, 6, WIDTH - 7, HEIGHT - 7)


def preset(columns):
    """`columns` gives the share of the text width of each column, a gap between each two."""
    image, pen = new(WIDTH, HEIGHT, WHITE)
    pen.rectangle(PAGE, WHITE, BLACK)
    left, top, right, bottom = INSIDE
    gap = 3
    width = right - left - gap * (len(columns) - 1)
    x = left
    for share in columns:
        column = round(width * share)
        for y in range(top, bottom + 1, 3):
            pen.line((x, y, x + column - 1, y), TEXT)
        x += column + gap
    return image


for name, shares in [
    ("one", [1]),
    ("two", [0.5, 0.5]),
    ("three", [1 / 3, 1 / 3, 1 / 3]),
    ("left", [1 / 3, 2 / 3]),
    ("right", [2 / 3, 1 / 3]),
]:
    save_bitmap(f"columns_{name}", preset(shares))
