"""The grids of the picture menus: line widths, line types, arrowheads and the basic shapes."""
import math

import canvas
from canvas import BLACK, WHITE

MENU = (240, 240, 240)
LINE_CELL = (96, 16)
LEFT, RIGHT, MIDDLE = 5, 90, 8
SHAPE_CELL = 26


def line_width(twips):
    """The label is in the middle, which is what a narrow button shows of the cell."""
    image, pen = canvas.new(*LINE_CELL)
    thickness = max(1, round(twips / 15))
    top = MIDDLE - (thickness + 1) // 2
    label, font = f"{twips / 20:g} pt", canvas.font(11)
    gap = round(pen.textlength(label, font) / 2) + 4
    centre = LINE_CELL[0] // 2
    for left, right in ((LEFT, centre - gap), (centre + gap, RIGHT)):
        pen.rectangle((left, top, right, top + thickness - 1), BLACK)
    pen.fontmode = "1"
    pen.text((centre, MIDDLE), label, BLACK, font, "mm")
    return image


def line_type(across, along="#"):
    """Both are patterns of pixels: across the line, and repeated along it."""
    image, pen = canvas.new(*LINE_CELL)
    for row, stroke in enumerate(across, MIDDLE - len(across) // 2):
        for x in range(LEFT, RIGHT + 1):
            if stroke == along[(x - LEFT) % len(along)] == "#":
                pen.point((x, row), BLACK)
    return image


def arrow_style(at_start, at_end):
    image = line_type("#")
    head = canvas.pixels("##...... ####.... ######.. ######## ######.. ####.... ##......", {"#": BLACK})
    if at_start:
        image.alpha_composite(head.rotate(180), (LEFT, MIDDLE - 3))
    if at_end:
        image.alpha_composite(head, (RIGHT - 7, MIDDLE - 3))
    return image


def shape():
    return canvas.Sketch(SHAPE_CELL, SHAPE_CELL)


WAVE = [(4 + step / 2, 12.5 - 7 * math.sin(step * math.pi / 17)) for step in range(35)]
LOOPS = [(6 + step / 5 - 3.5 * math.sin(step / 5), 12.5 + 6 * math.cos(step / 5)) for step in range(-4, 72)]

BASIC_SHAPES = [
    shape().line([(5, 20), (20, 5)], BLACK),
    shape().rectangle((4, 6, 21, 19), WHITE, BLACK),
    shape().rectangle((4, 6, 21, 19), WHITE, BLACK, 4),
    shape().ellipse((4, 5, 21, 20), WHITE, BLACK),
    shape().line([(4, 20), (9, 6), (15, 17), (21, 5)], BLACK),
    shape().polygon([(4, 12), (10, 4), (14, 11), (21, 8), (19, 21), (8, 20)], WHITE, BLACK),
    shape().arc((-10, 5, 20, 35), 270, 360, BLACK),
    shape().line(WAVE, BLACK),
    shape().pie((4, 4, 21, 21), 0, 290, WHITE, BLACK),
    shape().line(LOOPS, BLACK),
]
LINE_TYPES = [
    line_type("##"), line_type("##", "########...."), line_type("##", "##.."), line_type("##", "########...##..."),
    line_type("##", "########..##..##.."), line_type("#.#"), line_type("###.#"), line_type("#.###"),
    line_type("#.###.#"),
]
GRIDS = {
    "basic_shapes": canvas.grid([figure.finish() for figure in BASIC_SHAPES], 5),
    "line_widths": canvas.grid([line_width(twips) for twips in (0, 5, 10, 15, 20, 30, 40, 50, 60, 90, 120)], 1),
    "line_types": canvas.grid(LINE_TYPES, 1),
    "arrow_styles": canvas.grid([arrow_style(ends & 1, ends & 2) for ends in range(4)], 1),
}

for name, image in GRIDS.items():
    canvas.save_masked_bitmap(name, image, MENU)
