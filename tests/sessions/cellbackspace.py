"""Backspace over a block of cells dragged with the mouse clears them as Delete does, and touches no letter of the cell
where the drag ended; Undo brings the text back, Redo clears it again, and the saved file opens with the cells empty."""

import re

ROWS = "".join("<tr>" + "".join(f"<td>{column}{row}</td>" for column in "abc") + "</tr>" for row in "123")
PAGE = "<html><body><p>Line above the table</p><table border=1 width=500>" + ROWS + "</table><p>Below</p></body></html>"
KEPT = ["a1", "b1", "c1", "a2", "a3"]


def cells(html):
    return [re.sub(r"<[^>]+>|&nbsp;|\s", "", cell) for cell in re.findall(r"<td[^>]*>(.*?)</td>", html, re.S)]


def grid(picture):
    """The y of each row border and the x of each column border."""
    rows = picture.rules(share=0.3)
    columns = picture.rules((10, rows[0] + 2, 960, rows[1] - 1), across=True)
    return rows, columns


def run(user):
    user.start_host("cells.htm", content=PAGE)
    filled = user.shot("filled")
    rows, columns = grid(filled)
    assert len(rows) == 4 and len(columns) == 4, f"the table is not 3 x 3: {rows} {columns}"
    middle = lambda column, row: ((columns[column] + columns[column + 1]) // 2, (rows[row] + rows[row + 1]) // 2)
    box = lambda column, row: (columns[column] + 2, rows[row] + 2, columns[column + 1] - 1, rows[row + 1] - 1)
    block = (columns[1] + 2, rows[1] + 2, columns[3] - 1, rows[3] - 1)

    # Delete first, as the person knows it: the four cells of the block are cleared and stay selected.
    user.drag(middle(1, 1), middle(2, 2))
    dragged = user.shot("drag-b2-c3")
    assert not dragged.same(filled, block), "the drag selected no cells"
    user.key("Delete")
    deleted = user.shot("delete-b2-c3")
    assert not deleted.same(dragged, block), "Delete left the selected cells as they were"
    user.key("ctrl+z")
    undone = user.shot("delete-undone")
    assert undone.same(dragged), f"Undo of Delete did not bring the cells' text back: {undone.difference(dragged)}"

    # Backspace over the same block does the same; the letters of the cell where the drag ended stay until then.
    user.drag(middle(1, 1), middle(2, 2))
    assert user.shot("drag-again").same(dragged), "the second drag selected otherwise"
    user.key("BackSpace")
    cleared = user.shot("backspace-b2-c3")
    assert cleared.same(deleted), f"Backspace did not clear the cells as Delete did: {cleared.difference(deleted)}"
    for name, (column, row) in zip(KEPT, [(0, 0), (1, 0), (2, 0), (0, 1), (0, 2)]):
        assert cleared.same(filled, box(column, row)), f"the cell {name} changed"

    user.key("ctrl+z")
    undone = user.shot("backspace-undone")
    assert undone.same(dragged), f"Undo of Backspace did not bring the cells' text back: {undone.difference(dragged)}"
    user.key("ctrl+y")
    user.shot("backspace-redone")
    user.save()
    assert cells(user.saved_document()) == ["a1", "b1", "c1", "a2", "", "", "a3", "", ""], cells(user.saved_document())

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("cells.htm")
    reopened = user.shot("reopened")
    rows, columns = grid(reopened)
    assert len(rows) == 4 and len(columns) == 4, f"the table does not open as 3 x 3: {rows} {columns}"
    inked = [[reopened.count_dark(box(column, row)) > 0 for column in range(3)] for row in range(3)]
    assert inked == [[True, True, True], [True, False, False], [True, False, False]], f"cells with text: {inked}"
