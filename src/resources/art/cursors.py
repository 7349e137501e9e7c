"""The mouse cursors of the page view: black shapes in a white outline."""
from PIL import Image, ImageFilter

import canvas
from canvas import BLACK, WHITE

SIZE = 32


def art(rows):
    return canvas.pixels(rows, {"#": BLACK, "w": WHITE})


def drawn(paint):
    image, pen = canvas.new(14, 14)
    paint(pen)
    return image


def save(name, hot_spot, *parts):
    """Each part is a picture and its corner."""
    shape, _ = canvas.new(SIZE, SIZE)
    for image, corner in parts:
        shape.alpha_composite(image, corner)
    cursor, _ = canvas.new(SIZE, SIZE, WHITE)
    cursor.putalpha(shape.getchannel("A").filter(ImageFilter.MaxFilter(3)))
    cursor.alpha_composite(shape)
    canvas.save_cursor(name, cursor, hot_spot)


POINTER = art("""#.......... ##......... #w#........ #ww#....... #www#...... #wwww#..... #wwwww#.... #wwwwww#...
                 #wwwwwww#.. #wwwwwwww#. #wwwww##### #ww#ww#.... #w#.#ww#... ##..#ww#... #....#ww#.. .....#ww#..
                 ......##...""")
HAND = art("""....##......... ...#ww#........ ...#ww#........ ...#ww#........ ...#ww###...... ...#ww#ww###...
              ...#ww#ww#ww##. ##.#ww#ww#ww#w# #w##wwwwwwww#w# #ww#wwwwwwwwww# .#wwwwwwwwwwww# ..#wwwwwwwwwww#
              ..#wwwwwwwwww#. ...#wwwwwwwww#. ...#wwwwwwww#.. ....#wwwwwww#.. ....#########..""")
CROSS = art(" ".join([".......#......."] * 7 + ["###############"] + [".......#......."] * 7))
I_BEAM = art(" ".join(["###.###"] + ["...#..."] * 13 + ["###.###"]))
PLUS = art("######### #wwwwwww# #www#www# #www#www# #w#####w# #www#www# #www#www# #wwwwwww# #########")
TEXT_BLOCK = art("#.#.#.#.#.# .wwwwwwwww. #wwwwwwwww# .wwwwwwwww. #wwwwwwwww# .wwwwwwwww. #.#.#.#.#.#")
BRUSH = art("....##.... ....##.... ....##.... ....##.... ########## #wwwwwwww# ########## #wwwwwwww# #w#w#w#w## ##########")
DOWN = art("...###... ...###... ...###... ...###... ...###... ...###... ######### .#######. ..#####.. ...###... ....#....")
SLANTED = art("..######## ...####### ....###### ...####### ..######## .######### #######.## .#####...# ..###..... ...#......")
BORDER = art(" ".join([".......#.#......."] * 4 + """...#...#.#...#... ..##...#.#...##.. .#######.#######.
                      ..##...#.#...##.. ...#...#.#...#...""".split() + [".......#.#......."] * 4))
HEAD = art("...#... ..###.. .#####. ...#...")
FOUR_WAYS = [(CROSS, (9, 9)), (HEAD, (13, 7)), (HEAD.rotate(180), (13, 22)),
             (HEAD.transpose(Image.ROTATE_90), (7, 13)), (HEAD.transpose(Image.ROTATE_270), (22, 13))]


def pencil(pen):
    pen.polygon([(0, 13), (1, 9), (10, 0), (13, 3), (4, 12)], WHITE, BLACK)
    pen.polygon([(0, 13), (1, 10), (3, 12)], BLACK)


def rubber(pen):
    pen.polygon([(0, 10), (8, 2), (13, 2), (13, 5), (5, 13), (0, 13)], WHITE, BLACK)
    pen.line([(0, 10), (5, 10), (13, 2), (5, 10), (5, 13)], BLACK)


def lens(pen):
    pen.ellipse((0, 0, 13, 13), WHITE, BLACK, 2)
    pen.line((4, 7, 10, 7), BLACK)
    pen.line((7, 4, 7, 10), BLACK)


def table(pen):
    for x, y in ((0, 1), (6, 1), (0, 6), (6, 6)):
        pen.rectangle((x, y, x + 6, y + 5), WHITE, BLACK)


# What each drawing tool shows beside its cross.
TOOLS = {
    "line": drawn(lambda pen: pen.line((0, 11, 11, 0), BLACK)),
    "rectangle": drawn(lambda pen: pen.rectangle((0, 1, 12, 10), WHITE, BLACK)),
    "round_rect": drawn(lambda pen: pen.rounded_rectangle((0, 1, 12, 10), 3, WHITE, BLACK)),
    "ellipse": drawn(lambda pen: pen.ellipse((0, 1, 12, 11), WHITE, BLACK)),
    "polyline": drawn(lambda pen: pen.line([(0, 11), (4, 1), (8, 9), (12, 0)], BLACK)),
    "polygon": drawn(lambda pen: pen.polygon([(0, 5), (5, 0), (12, 3), (10, 11), (3, 11)], WHITE, BLACK)),
    "arc": drawn(lambda pen: pen.arc((-11, 0, 11, 22), 270, 360, BLACK)),
    "curve": drawn(lambda pen: (pen.arc((0, 1, 6, 11), 180, 360, BLACK), pen.arc((6, 1, 12, 11), 0, 180, BLACK))),
    "pie": drawn(lambda pen: pen.pieslice((0, 0, 12, 12), 0, 280, WHITE, BLACK)),
    "freehand": drawn(pencil),
    "autoshape": drawn(lambda pen: pen.polygon([(0, 4), (6, 4), (6, 0), (12, 6), (6, 12), (6, 8), (0, 8)], WHITE, BLACK)),
    "table": drawn(table),
    "text_box": art("########### #wwwwwwwww# #wwww#wwww# #www#w#www# #ww#www#ww# #ww#####ww# #ww#www#ww# #wwwwwwwww# ###########"),
}
for name, figure in TOOLS.items():
    save(f"draw_{name}", (8, 8), (CROSS, (1, 1)), (figure, (14, 14)))

save("cross", (8, 8), (CROSS, (1, 1)))
save("vertical_i_beam", (8, 4), (I_BEAM.transpose(Image.ROTATE_90), (1, 1)))
save("quick_style", (4, 8), (I_BEAM, (1, 1)), (BRUSH, (11, 5)))
save("move_text", (1, 1), (POINTER, (1, 1)), (TEXT_BLOCK, (8, 19)))
save("copy_text", (1, 1), (POINTER, (1, 1)), (TEXT_BLOCK, (8, 19)), (PLUS, (17, 22)))
save("move_object", (16, 16), *FOUR_WAYS)
save("copy_object", (16, 16), *FOUR_WAYS, (PLUS, (22, 22)))
save("selection_bar", (11, 1), (POINTER.transpose(Image.FLIP_LEFT_RIGHT), (1, 1)))
save("hyperlink", (5, 1), (HAND, (1, 1)))
save("column_select", (5, 11), (DOWN, (1, 1)))
save("row_select", (11, 5), (DOWN.transpose(Image.ROTATE_90), (1, 1)))
save("cell_select", (10, 1), (SLANTED, (1, 1)))
save("column_border", (9, 7), (BORDER, (1, 1)))
save("row_border", (7, 9), (BORDER.transpose(Image.ROTATE_90), (1, 1)))
save("table_pen", (1, 14), (drawn(pencil), (1, 1)))
save("table_eraser", (3, 13), (drawn(rubber), (1, 1)))
save("magnifier", (8, 8), (drawn(lambda pen: pen.line((0, 0, 7, 7), BLACK, 3)), (12, 12)), (drawn(lens), (1, 1)))
