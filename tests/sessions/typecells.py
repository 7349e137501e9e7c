"""Keys over cells selected by a drag: a letter ends the cell selection and goes to the end of the cell where the drag
ended, and Undo and Redo take back and bring back that letter alone; Delete clears the cells, and Undo brings their
text back; saved and reopened as it was left."""

import re

ROWS = "".join(f"<tr><td>r{i}a</td><td>r{i}b</td><td>r{i}c</td></tr>" for i in range(1, 4))
PAGE = "<html><body><p>Top line</p><table border=1 width=600>" + ROWS + "</table><p>Bottom line</p></body></html>"
START = [["r1a", "r1b", "r1c"], ["r2a", "r2b", "r2c"], ["r3a", "r3b", "r3c"]]


def cells(html):
    return [[re.sub(r"<[^>]*>|&nbsp;|\s", "", cell) for cell in re.findall(r"<td[^>]*>(.*?)</td>", row, re.S)]
            for row in re.findall(r"<tr.*?</tr>", html, re.S)]


def ink_width(picture, box):
    bounds = picture.ink_bounds(box)
    return bounds[2] - bounds[0] if bounds else 0


def run(user):
    user.start_host("cells.htm", content=PAGE)
    opened = user.shot("opened")
    rows = opened.rules(share=0.5)
    drag = ((40, rows[1] + 12), (260, rows[2] + 12))
    table = (6, rows[0] - 2, 976, rows[-1] + 2)
    uprights = opened.rules((6, rows[0] + 2, 976, rows[1] - 1), across=True)
    r3b = (uprights[1] + 2, rows[2] + 2, uprights[2] - 2, rows[3] - 2)

    user.drag(*drag)
    selected = user.shot("dragged-cells")
    assert not selected.same(opened, table), "the drag selected no cells"
    user.type("W")
    typed = user.shot("typed-over-cells")
    user.save()
    after_typing = [row[:] for row in START]
    after_typing[2][1] = "r3bW"
    assert cells(user.saved_document()) == after_typing, "the letter did not go to the end of the drag's last cell"

    user.key("ctrl+z")
    user.shot("undo-typing")
    user.save()
    assert cells(user.saved_document()) == START, "Undo did not take back the letter alone"
    user.key("ctrl+y")
    redone = user.shot("redo-typing")
    assert redone.same(typed, table), "Redo did not bring the letter back"

    user.drag(*drag)
    user.shot("dragged-again")
    user.key("Delete")
    user.shot("cells-cleared")
    user.save()
    cleared = [row[:] for row in after_typing]
    for row in (1, 2):
        cleared[row][0:2] = ["", ""]
    assert cells(user.saved_document()) == cleared, "Delete did not clear the four selected cells alone"

    user.key("ctrl+z")
    user.shot("undo-clear")
    user.save()
    assert cells(user.saved_document()) == after_typing, "Undo did not bring back the cleared cells' text"

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("cells.htm")
    reopened = user.shot("reopened")
    assert len(reopened.rules(share=0.5)) == len(rows), "the reopened table has not three rows"
    assert ink_width(reopened, r3b) > ink_width(opened, r3b) + 5, "the reopened table lost the letter"
