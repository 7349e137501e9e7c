"""The markers of the ruler. Each is black outside its shape, and has a mask that is black inside it."""
import canvas
from canvas import BLACK, WHITE

COLOURS = {"#": BLACK, "w": WHITE, "f": (192, 192, 192), "s": (128, 128, 128)}

INDENTS = {
    "box": "######### #wwwwwwf# #wfffffs# #wfffffs# #fssssss# #########",
    "down": "######### #wwwwwwf# #wfffffs# #wfffffs# .#wfffs#. ..#wfs#.. ...#s#... ....#....",
    "up": "....#.... ...#w#... ..#wfs#.. .#wfffs#. #wfffffs# #wfffffs# #fssssss# #########",
}
TABS = {
    "left": "...##... ...##... ...##... ...##... ...##### ...#####",
    "right": "...##... ...##... ...##... ...##... #####... #####...",
    "center": "...##... ...##... ...##... ...##... ######## ########",
    "decimal": "...##... ...##.## ...##.## ...##... ######## ########",
}


def save_mask(name, rows):
    canvas.save_bitmap(f"ruler_{name}_mask", canvas.pixels(rows, dict.fromkeys(COLOURS, BLACK)), WHITE)


for name, rows in INDENTS.items():
    canvas.save_bitmap(f"ruler_{name}", canvas.pixels(rows, COLOURS), BLACK)
    save_mask(name, rows)

canvas.save_bitmap("ruler_tab", canvas.new(8, 6)[0], BLACK)
for name, rows in TABS.items():
    save_mask(f"{name}_tab", rows)
