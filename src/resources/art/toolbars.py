"""The picture strips of the toolbars: one picture a command, in the order of ui/bars/ToolBarLayouts.cpp."""
from PIL import Image, ImageFilter

import canvas
from canvas import WHITE, silk

SIZE = 16
BAR = (205, 219, 240)  # what soft edges are blended with
INK = (56, 56, 64)
EDGE = (112, 124, 144)
BLUE = (44, 92, 168)
PALE = (196, 220, 250)
GRID = (128, 156, 200)
AMBER = (255, 200, 84)
BROWN = (176, 112, 16)
RED = (208, 48, 40)
GREEN = (48, 144, 48)
ROSE = (244, 150, 164)
COLOURS = {"#": INK, "b": BLUE, "p": PALE, "w": WHITE, "g": GRID, "a": AMBER, "r": RED}

# Stands under a box on the bar.
PLACE = canvas.new(SIZE, SIZE)[0]


def sketch():
    return canvas.Sketch(SIZE, SIZE)


def layered(*layers):
    """Each layer is a picture, or a picture and its corner."""
    result = PLACE.copy()
    for layer in layers:
        image, corner = layer if isinstance(layer, tuple) else (layer, (0, 0))
        result.alpha_composite(image, corner)
    return result


def small(image, size):
    return image.resize((size, size), Image.LANCZOS)


def outlined(name):
    """For the white icons, whose only edge is a shadow too faint for a mask."""
    image = silk(name)
    solid = image.getchannel("A").point(lambda alpha: 255 * (alpha > 200))
    edge, _ = canvas.new(SIZE, SIZE, EDGE)
    edge.putalpha(solid.filter(ImageFilter.MaxFilter(3)))
    return layered(edge, image)


def bars(*boxes, colour=INK):
    image, pen = canvas.new(SIZE, SIZE)
    for box in boxes:
        pen.rectangle(box, colour)
    return image


def text_lines(*spans, top=2, pitch=2):
    return bars(*((left, top + pitch * row, right, top + pitch * row) for row, (left, right) in enumerate(spans)))


def aligned(short):
    return text_lines(*[(1, 14), short] * 3)


def art(rows):
    return canvas.pixels(rows, COLOURS)


ARROW_RIGHT = art("..b.. ..bb. bbbbb ..bb. ..b..")
ARROW_LEFT = ARROW_RIGHT.transpose(Image.FLIP_LEFT_RIGHT)
ARROW_UP = ARROW_RIGHT.transpose(Image.ROTATE_90)
ARROW_DOWN = ARROW_RIGHT.transpose(Image.ROTATE_270)

POINTER = art("""#........ ##....... #w#...... #ww#..... #www#.... #wwww#... #wwwww#.. #wwwwww#. #wwww#### #w#ww#...
                 ##.#w#... #..#ww#.. ....#w#.. ....##...""")
BOLD = art("#######.. .###.###. .###.###. .###.###. .######.. .###.###. .###..### .###..### .###..### ########.")
ITALIC = art("...###### .....##.. .....##.. ....##... ....##... ...##.... ...##.... ..##..... ..##..... ######...")
UNDERLINE = art("""####.#### .##...##. .##...##. .##...##. .##...##. .##...##. .##...##. .###.###. ..#####..
                   ......... #########""")
LETTER = art("""....##..... ....###.... ...####.... ...#.###... ..##..##... ..#...###.. .########.. .#.....###.
                ##......##. ###....####""")


def table(box=(0, 1, 15, 14), columns=(5, 10), rows=(5, 10)):
    left, top, right, bottom = box
    image, pen = canvas.new(SIZE, SIZE)
    pen.rectangle(box, WHITE)
    for x in columns:
        pen.line((x, top, x, bottom), GRID)
    for y in rows:
        pen.line((left, y, right, y), GRID)
    pen.rectangle(box, None, BLUE)
    return image


def cell(box, fill=AMBER, ink=BROWN):
    return sketch().rectangle(box, fill, ink).finish()


def wrapped(*layers):
    return layered(text_lines(*[(0, 15)] * 7, top=1), *layers)


def eraser():
    rubber = sketch().polygon([(3, 10), (10, 3), (14.5, 7), (8, 13.5), (6, 13.5)], ROSE, INK)
    return rubber.polygon([(3, 10), (6, 7), (10.5, 11), (8, 13.5), (6, 13.5)], WHITE, INK).finish()


def autoshapes():
    shapes = sketch().rectangle((1, 1, 8, 8), PALE, BLUE).ellipse((7, 3, 15, 11), AMBER, BROWN)
    return shapes.polygon([(6, 7), (11, 14.5), (1, 14.5)], (170, 220, 150), GREEN).finish()


def dashes(y, on, off):
    return bars(*((x, y, min(x + on - 1, 14), y + 1) for x in range(1, 15, on + off)))


def above_swatch(image):
    """Leaves the last rows free for the colour that the bar paints there."""
    return layered((small(image, 13), (2, 0)))


MENU = layered(cell((1, 1, 14, 14), WHITE, BLUE), bars((2, 2, 13, 4), colour=BLUE), text_lines(*[(4, 11)] * 3, top=7))
OPEN = silk("folder_page_white")
PRINT = silk("printer")
PREVIEW = outlined("page_white_magnify")
COPY = silk("page_copy")
FIND = silk("find")

STRIPS = {
    "standard": [
        MENU, outlined("page_white"), OPEN, silk("disk"), PRINT, PREVIEW, silk("cut"), COPY, silk("page_paste"),
        silk("paintbrush"), silk("arrow_undo"), silk("arrow_redo"), FIND, silk("palette"), PLACE, silk("font"),
        silk("pilcrow"), silk("style"), silk("text_letter_omega"), silk("picture"), silk("world_link"),
        silk("page_world"), silk("table"),
        layered(table((0, 4, 11, 15), (6,), (10,)), (small(silk("pencil"), 14), (2, 0))),
        layered(table((0, 1, 10, 11), (5,), (6,)), eraser()),
        silk("attach"), outlined("page_white_code"),
    ],
    "viewer": [
        MENU, OPEN, PRINT, PREVIEW, COPY, FIND, silk("arrow_left"), silk("arrow_right"), silk("resultset_first"),
        silk("resultset_previous"), silk("resultset_next"), silk("resultset_last"), silk("zoom_out"), PLACE,
        silk("zoom_in"),
    ],
    "format": [
        PLACE, PLACE, PLACE, layered((BOLD, (3, 3))), layered((ITALIC, (3, 3))), layered((UNDERLINE, (3, 3))),
        layered((LETTER, (3, 1))),
        aligned((1, 9)), aligned((4, 11)), aligned((6, 14)), aligned((1, 14)),
        layered(text_lines(*[(8, 15)] * 4, top=3, pitch=3), (ARROW_UP, (1, 2)), (ARROW_DOWN, (1, 9))),
        layered(text_lines(*[(1, 6)] * 6), text_lines(*[(9, 14)] * 6)),
        layered(text_lines(*[(6, 14)] * 3, top=3, pitch=5), bars((1, 2, 3, 4), (1, 7, 3, 9), (1, 12, 3, 14), colour=BLUE)),
        layered(text_lines(*[(6, 14)] * 3, top=2, pitch=5), (art(".b. bb. .b. .b."), (1, 0)),
                (art("bb. ..b .b. bbb"), (1, 5)), (art("bb. ..b .b. ..b bb."), (1, 10))),
        layered(text_lines((1, 14), *[(8, 14)] * 4, (1, 14)), (ARROW_RIGHT, (1, 5))),
        layered(text_lines((1, 14), *[(8, 14)] * 4, (1, 14)), (ARROW_LEFT, (1, 5))),
        layered(text_lines((1, 14), *[(7, 14)] * 5), bars((5, 4, 5, 13), colour=RED), (art("..r.. .rrr."), (3, 13))),
        layered(table(), cell((0, 5, 15, 10)), (ARROW_RIGHT, (2, 5)), (ARROW_LEFT, (9, 5))),
        layered(table(columns=()), cell((0, 5, 5, 10)), cell((5, 5, 10, 10)), cell((10, 5, 15, 10))),
        silk("table_row_insert"), silk("table_row_delete"),
    ],
    "drawing": [
        silk("shape_handles"), layered((POINTER, (4, 1))), silk("pencil"),
        sketch().line([(2, 13), (13, 2)], BLUE, 1.4).finish(),
        cell((1, 3, 14, 12), PALE, BLUE),
        sketch().rectangle((1, 3, 14, 12), PALE, BLUE, 4).finish(),
        sketch().ellipse((1, 2, 14, 13), PALE, BLUE).finish(),
        sketch().polygon([(1, 7), (6, 1), (9, 6), (14, 4), (12, 14), (4, 13)], PALE, BLUE).finish(),
        autoshapes(), silk("shape_square_edit"),
        layered(cell((0, 1, 15, 14), WHITE, BLUE), (art("..#.. .#.#. #...# ##### #...#"), (2, 3)),
                text_lines((9, 13), (9, 13), (9, 13), (2, 13), (2, 13), top=3)),
        silk("anchor"), above_swatch(silk("pencil")), above_swatch(silk("paintcan")),
        bars((1, 2, 14, 2), (1, 5, 14, 6), (1, 9, 14, 12)),
        layered(dashes(2, 14, 0), dashes(7, 4, 1), dashes(12, 2, 2)),
        layered(bars((1, 3, 12, 3), (3, 8, 14, 8), (3, 13, 12, 13), colour=BLUE), (ARROW_RIGHT, (10, 1)),
                (ARROW_LEFT, (1, 6)), (ARROW_LEFT, (1, 11)), (ARROW_RIGHT, (10, 11))),
        silk("shape_group"), silk("shape_ungroup"), silk("shape_move_forwards"), silk("shape_move_backwards"),
        layered(bars((0, 1, 15, 1), (0, 3, 15, 3), (0, 12, 15, 12), (0, 14, 15, 14)), cell((4, 5, 11, 10))),
        wrapped(cell((3, 3, 12, 11))),
        layered(cell((3, 2, 12, 12)), wrapped()),
        layered(text_lines(*[(0, 2)] * 7, top=1), text_lines(*[(13, 15)] * 7, top=1),
                bars((0, 1, 15, 1), (0, 3, 15, 3), (0, 11, 15, 11), (0, 13, 15, 13)), cell((5, 5, 10, 9))),
    ],
    "preview": [
        silk("magnifier"), layered(outlined("page_white"), cell((4, 4, 11, 12), None, RED)), PRINT, silk("door_out"),
    ],
    "attach": [PLACE, PLACE],
}

for name, icons in STRIPS.items():
    canvas.save_masked_bitmap(f"{name}_bar", canvas.strip(icons), BAR)
