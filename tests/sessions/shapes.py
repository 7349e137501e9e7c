"""A rectangle drawn over the right of the first column of a two-column page, saved as ".doc" and reopened: it comes
back as a shape that text can be typed into, as every outline of a ".doc" does, so with the paragraph marks shown the
mark of its empty paragraph stands in its middle and nowhere else inside it; a larger font carries its paragraph into
the second column, and the rectangle goes with it but stays on the paper; Undo brings it back to where it was drawn."""

from usersession import TEXT_AREA

RECTANGLE_TOOL = (121, 720)
SIZE_BOX = (243, 84)
DRAWN = ((430, 440), (650, 560))
# Pixels: a paragraph mark of 10 pt text is about 8 wide and high.
MARK_SIZE = 12


def upright_edges(picture, shortest=90, longest=300):
    """The x of each vertical dark line in the text area that is longer than a letter and shorter than the page's
    edge: the sides of a shape."""
    image = picture.crop(TEXT_AREA).convert("L")
    width, height = image.size
    pixels = image.load()
    edges = []
    for x in range(width):
        run = longest_run = 0
        for y in range(height):
            run = run + 1 if pixels[x, y] < 128 else 0
            longest_run = max(longest_run, run)
        if shortest <= longest_run <= longest:
            # A side two pixels wide counts once.
            if edges and edges[-1][1] == x:
                edges[-1][1] = x + 1
            else:
                edges.append([x, x + 1])
    return [start + TEXT_AREA[0] for start, _ in edges]


def run(user):
    user.start_host()
    user.menu("Format", "Column")
    user.wait_for_window("Columns")
    user.key("alt+n", "ctrl+a")
    user.type("2")
    user.key("Return")
    user.wait_for_no_window("Columns")
    user.type("".join(f"Row {row}\n" for row in range(1, 21)))
    user.shot("typed")

    user.click(*RECTANGLE_TOOL)
    user.drag(*DRAWN)
    user.key("Escape")
    drawn = upright_edges(user.shot("drawn"))
    assert len(drawn) == 2 and drawn[0] < DRAWN[0][0] + 10 < drawn[1], f"no rectangle where it was drawn: {drawn}"
    user.save_as("shapes", "doc")
    user.key("alt+F4")
    user.wait_for_host_to_end()

    user.start_host("shapes.doc")
    reopened = user.shot("reopened")
    # A pixel is 15 twips; the file keeps the rectangle to a pixel.
    sides = upright_edges(reopened)
    assert len(sides) == 2 and all(abs(a - b) <= 1 for a, b in zip(sides, drawn)), f"reopened at {sides}, not {drawn}"
    width = sides[1] - sides[0]
    # The paragraph marks are shown, as they are by default: hiding them takes away the marks after the rows and, inside
    # the rectangle, only the one mark in its middle.
    user.menu("View", "Show/Hide", "Paragraph Marks")
    unmarked = user.shot("unmarked")
    assert not unmarked.same(reopened), "the reopened page shows no paragraph marks"
    inside = (sides[0] + 3, DRAWN[0][1] + 3, sides[1] - 2, DRAWN[1][1] - 3)
    mark = unmarked.difference(reopened, inside)
    assert mark, "the reopened rectangle shows no paragraph mark"
    assert mark[2] - mark[0] <= MARK_SIZE and mark[3] - mark[1] <= MARK_SIZE, f"more than one mark inside: {mark}"
    off_x = (mark[0] + mark[2]) / 2 - (sides[0] + sides[1]) / 2
    off_y = (mark[1] + mark[3]) / 2 - (DRAWN[0][1] + DRAWN[1][1]) / 2
    assert abs(off_x) <= MARK_SIZE and abs(off_y) <= MARK_SIZE, f"the mark at {mark}, not in the middle"
    user.menu("View", "Show/Hide", "Paragraph Marks")
    # The page's right edge, the rightmost line from the top of the text area to its bottom.
    paper_edge = max(reopened.rules(across=True))

    user.key("ctrl+a")
    user.click(*SIZE_BOX)
    user.key("ctrl+a")
    user.type("36")
    user.key("Return")
    user.key("ctrl+Home")
    larger = user.shot("larger")
    moved = upright_edges(larger)
    assert moved and moved[0] > sides[0] + width, f"the rectangle did not go with its paragraph: {moved}"
    assert moved[0] + width <= paper_edge + 1, f"the rectangle reaches past the paper ({moved}, edge {paper_edge})"

    user.key("ctrl+z", "ctrl+Home")
    undone = user.shot("undone")
    assert upright_edges(undone) == sides, "Undo did not bring the rectangle back to where it was drawn"
