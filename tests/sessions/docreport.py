"""A short report saved as ".doc" and opened again: a table typed into a new table, and a picture in the middle of a
paragraph, set free of its line and to square wrapping. Opened again, the rows are as high as they were, the text of
each cell stands where it stood, and the text around the picture runs as close to it as it did."""

from PIL import Image, ImageDraw

from usersession import windows_path

PICTURE = "chart.png"
TEXT = "The picture below is set to tight wrapping, and words flow around it on both sides when they can. "
IN_THE_PARAGRAPH = (450, 272)  # on the paragraph's second line
ON_THE_PICTURE = (495, 310)
WRAPPING_STYLE = (550, 398)  # in the picture's context menu, and its submenu to the right
WRAPPING_MENU = (627, 398)
ANCHOR = (572, 458)  # Anchor/Unanchor Frame
SQUARE = (662, 720)  # on the drawing bar
TABLE = (200, 110, 800, 245)
FIRST_CELL = (210, 128, 480, 152)
# Left and right of the picture, on the lines beside it; below them the paragraph's mark may stand either side of it.
BESIDE = ((215, 255, 440, 300), (552, 255, 800, 300))


def run(user):
    picture = Image.new("RGB", (100, 100), (200, 30, 30))
    ImageDraw.Draw(picture).ellipse((10, 10, 90, 90), fill=(30, 160, 30))
    picture.save(user.files / PICTURE)

    user.start_host()
    user.type("Results\n")
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.type("4")
    user.key("Tab", "ctrl+a")
    user.type("2")
    user.key("Return")
    user.wait_for_no_window("Insert Table")
    user.type("Region\tSales\tNorth\t120\tSouth\t80\tTotal\t200")
    user.key("ctrl+End")
    user.type("See the site for more. " + TEXT * 3)
    user.click(*IN_THE_PARAGRAPH)
    user.menu("Insert", "Picture", "From File")
    user.wait_for_window("Open")
    user.type(windows_path(user.files / PICTURE))
    user.key("Return")
    user.wait_for_no_window("Open")
    user.shot("picture")

    user.click(*ON_THE_PICTURE)
    user.click(*ON_THE_PICTURE, button=3)
    user.hover(*WRAPPING_STYLE)
    user.hover(*WRAPPING_MENU)
    user.shot("wrapping-menu")
    user.click(*ANCHOR)
    unanchored = user.shot("unanchored")
    user.click(*SQUARE)
    square = user.shot("square")
    # Set free of its line, the picture no longer makes its line tall; wrapped, the words beside it move again.
    assert not square.same(unanchored, BESIDE[0]) or not square.same(unanchored, BESIDE[1]), "square wrapping did nothing"
    user.key("Escape", "ctrl+Home")
    before = user.shot("before-save")
    assert before.rules(TABLE, across=True), "no table is shown"
    assert all(before.lines(box) for box in BESIDE), "no text runs beside the picture"

    user.save_as("report", "doc")
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("report.doc")
    reopened = user.shot("reopened")
    rows, rows_before = reopened.rules(TABLE, across=True), before.rules(TABLE, across=True)
    assert rows == rows_before, f"the rows' lines moved from {rows_before} to {rows}"
    # Within a pixel: a cell's padding is four pixels, and without it the text stood four higher; the line itself may
    # come back a pixel higher in its row.
    cell, cell_before = reopened.ink_bounds(FIRST_CELL), before.ink_bounds(FIRST_CELL)
    assert all(abs(a - b) <= 1 for a, b in zip(cell, cell_before)), f"the first cell's text moved: {cell_before} {cell}"
    for box in BESIDE:
        assert reopened.same(before, box), f"the text beside the picture moved: {reopened.difference(before, box)}"
