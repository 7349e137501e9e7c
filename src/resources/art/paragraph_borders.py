"""The settings of the Paragraph Border dialog: a paragraph of grey lines with the sides that each setting draws."""

from canvas import BLACK, WHITE, new, save_bitmap

SIZE = 24
TEXT = (150, 150, 150)
SHADOW = (96, 96, 96)
LEFT, TOP, RIGHT, BOTTOM = 4, 3, 18, 18


def setting(sides, between=False, shadow=False):
    image, pen = new(SIZE, SIZE, WHITE)
    if shadow:
        pen.rectangle((LEFT + 3, TOP + 3, RIGHT + 3, BOTTOM + 3), SHADOW)
        pen.rectangle((LEFT, TOP, RIGHT, BOTTOM), WHITE)
    lines = [(TOP + 3 + 3 * row) for row in range(4)]
    for y in lines:
        pen.line((LEFT + 2, y, RIGHT - 2, y), TEXT)
        if between:
            pen.line((LEFT, y + 1, RIGHT, y + 1), BLACK)
    edges = {
        "top": (LEFT, TOP, RIGHT, TOP),
        "bottom": (LEFT, BOTTOM, RIGHT, BOTTOM),
        "left": (LEFT, TOP, LEFT, BOTTOM),
        "right": (RIGHT, TOP, RIGHT, BOTTOM),
    }
    for side in sides:
        pen.line(edges[side], BLACK)
    return image


BOX = ["top", "bottom", "left", "right"]
SETTINGS = [
    ("none", setting([])),
    ("top", setting(["top"])),
    ("bottom", setting(["bottom"])),
    ("left", setting(["left"])),
    ("right", setting(["right"])),
    ("top_bottom", setting(["top", "bottom"])),
    ("left_right", setting(["left", "right"])),
    ("between", setting([], between=True)),
    ("box", setting(BOX)),
    ("shadow", setting(BOX, shadow=True)),
]
for name, picture in SETTINGS:
    save_bitmap(f"para_border_{name}", picture)
