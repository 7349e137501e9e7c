"""Mouse drags across the edges of a table made by Insert Table: from the line above into the table's left half, from
the line below into its right half, and from a cell of its right half out to the line below. Each drag shows the
whole table selected with the text it crossed, Delete or Backspace takes away just that, Undo brings it back and Redo
takes it again; what is saved after that holds the text that is left and no table, and the undone table is saved and
opened again whole."""

import re

from usersession import TEXT_AREA

PAGE = (100, 104, 880, 702)
CELLS = ("a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3")


def grid(picture, box=PAGE):
    """The rules of the table: the y of its rows' edges and the x of its columns' edges."""
    rows = picture.rules(box, share=0.5)
    if len(rows) < 2:
        return rows, []
    return rows, picture.rules((box[0], rows[0] + 2, box[2], rows[1] - 1), across=True)


def middle(line):
    return (line[1] + line[3]) // 2


def is_dark(picture, point):
    return max(picture.pixel(*point)[:3]) < 128


def is_highlighted(picture, line, x):
    """Whether the text of a line is shown inverted around x: mostly dark, its letters light."""
    box = (x - 10, line[1], x + 10, line[3])
    return picture.count_dark(box) > 0.6 * (box[2] - box[0]) * (box[3] - box[1])


def text_of(html):
    text = re.sub(r"<[^>]*>|&nbsp;", " ", re.sub(r"(?s)<head.*?</head>", "", html))
    return re.sub(r"\s+", " ", text.replace("\ufeff", "")).strip()


def run(user):
    user.start_host()
    user.type("Line above the table\n")
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.key("alt+r")
    user.type("3")
    user.key("alt+c")
    user.type("3")
    user.key("Return")
    user.wait_for_no_window("Insert Table")
    user.type("\t".join(CELLS))
    user.key("ctrl+End")
    user.type("Line below the table")
    filled = user.shot("filled")
    rows, cols = grid(filled)
    assert len(rows) == 4 and len(cols) == 4, (rows, cols)
    above = filled.lines((PAGE[0], PAGE[1], PAGE[2], rows[0] - 1))[0]
    below = filled.lines((PAGE[0], rows[-1] + 2, PAGE[2], PAGE[3]))[0]
    cell = lambda c, r: ((cols[c] + cols[c + 1]) // 2, (rows[r] + rows[r + 1]) // 2)
    # Empty paper inside each row's cells, right of their text: dark when the table is selected.
    blank = [(cols[c + 1] - 20, (rows[r] + rows[r + 1]) // 2) for r in range(3) for c in range(3)]

    # Each drag, with the line of text that it crosses and a place on it.
    drags = [
        ("above-into-left", (above[0] + 40, middle(above)), cell(0, 1), "Delete", above, above[2] - 20),
        ("below-into-right", (below[0] + 60, middle(below)), cell(2, 1), "BackSpace", below, below[0] + 20),
        ("right-out-below", cell(2, 1), (below[0] + 60, middle(below)), "BackSpace", below, below[0] + 20),
    ]
    for name, start, end, key, line, crossed in drags:
        user.drag(start, end)
        selected = user.shot("drag-" + name)
        assert all(is_dark(selected, point) for point in blank), f"{name}: the whole table is shown selected"
        assert is_highlighted(selected, line, crossed), f"{name}: the text the drag crossed is shown selected"
        assert not is_highlighted(filled, line, crossed), name
        user.key(key)
        deleted = user.shot("deleted-" + name)
        assert grid(deleted)[0] == [], f"{name}: the table is gone"
        assert deleted.count_dark(PAGE) < filled.count_dark(PAGE) // 2, name
        user.key("ctrl+z")
        assert user.shot("undone-" + name).same(selected), f"{name}: Undo brings back the table and the selection"
        user.key("ctrl+End")
        assert user.shot("back-" + name).same(filled), f"{name}: Undo brings back all that was deleted"

    # Redo takes the last drag's selection away again; what is saved is what the screen shows.
    user.key("ctrl+y")
    redone = user.shot("redone")
    assert grid(redone)[0] == []
    user.save_as("redone.htm", "htm")
    saved = text_of(user.saved_document())
    assert "<table" not in user.saved_document().lower() and not any(c in saved.split() for c in CELLS), saved
    assert saved.startswith("Line above the table ") and "Line below" not in saved, saved

    user.key("ctrl+z", "ctrl+End")
    assert user.shot("undone-redo").same(filled)
    user.save_as("undone.htm", "htm")
    saved = text_of(user.saved_document())
    assert saved == "Line above the table " + " ".join(CELLS) + " Line below the table", saved
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("undone.htm")
    # A web page opens in the web layout, at the window's left: the same table elsewhere.
    reopened = grid(user.shot("reopened"), (TEXT_AREA[0], PAGE[1], PAGE[2], PAGE[3]))
    assert [len(edges) for edges in reopened] == [4, 4], reopened
