"""The pictures of the table dialogs."""

from canvas import BLACK, WHITE, new, save_bitmap

TRANSPARENT = (192, 192, 192)
GUIDE = (176, 176, 176)
INSERTED = (144, 190, 240)
DELETED = (244, 170, 160)
CROSS = (190, 30, 30)


def grid(columns, rows, background, marked, colour):
    """A small table; `marked` tells which cells take the colour."""
    width, height, margin = 24, 16, 4
    image, pen = new(columns * width + 2 * margin + 1, rows * height + 2 * margin + 1, background)
    for row in range(rows):
        for column in range(columns):
            x, y = margin + column * width, margin + row * height
            is_marked = marked(column, row)
            pen.rectangle((x, y, x + width, y + height), colour if is_marked else WHITE, BLACK)
            if is_marked and colour == DELETED:
                pen.line((x + 8, y + 4, x + 16, y + 12), CROSS, 2)
                pen.line((x + 16, y + 4, x + 8, y + 12), CROSS, 2)
    return image


def borders(size, margin, solid):
    """A block of four cells whose named lines are solid, and whose other sides are dotted."""
    image, pen = new(size, size, WHITE)
    near, middle, far = margin, size // 2, size - 1 - margin
    lines = {
        "left": (near, near, near, far),
        "top": (near, near, far, near),
        "right": (far, near, far, far),
        "bottom": (near, far, far, far),
        "inside_vertical": (middle, near, middle, far),
        "inside_horizontal": (near, middle, far, middle),
    }
    for x0, y0, x1, y1 in lines.values():
        pen.point([(x, y) for x in range(x0, x1 + 1, 2) for y in range(y0, y1 + 1, 2)], GUIDE)
    lines.update(diagonal_down=(near, near, far, far), diagonal_up=(far, near, near, far))
    for name in solid:
        pen.line(lines[name], BLACK)
    return image


save_bitmap("insert_columns_left", grid(4, 4, TRANSPARENT, lambda column, row: column == 0, INSERTED))
save_bitmap("insert_columns_right", grid(4, 4, TRANSPARENT, lambda column, row: column == 3, INSERTED))
save_bitmap("insert_rows_above", grid(4, 4, TRANSPARENT, lambda column, row: row == 0, INSERTED))
save_bitmap("insert_rows_below", grid(4, 4, TRANSPARENT, lambda column, row: row == 3, INSERTED))
save_bitmap("delete_columns", grid(4, 4, WHITE, lambda column, row: column == 1, DELETED))
save_bitmap("delete_rows", grid(4, 4, WHITE, lambda column, row: row == 1, DELETED))

OUTER = ["left", "top", "right", "bottom"]
INSIDE = ["inside_vertical", "inside_horizontal"]
for preset, sides in {"none": [], "all": OUTER + INSIDE, "box": OUTER, "inside": INSIDE}.items():
    save_bitmap(f"border_preset_{preset}", borders(33, 4, sides))
for side in OUTER + INSIDE + ["diagonal_up", "diagonal_down"]:
    save_bitmap(f"border_{side}", borders(17, 2, [side]))
