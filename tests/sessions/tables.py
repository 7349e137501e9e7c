"""A table: made with the Insert Table dialog, filled with Tab, grown by Tab in its last cell, two cells merged."""

import re

from usersession import TEXT_AREA


def grid(picture):
    """The table as it is drawn: for each row, the number of vertical lines that cross it."""
    rows = picture.rules(share=0.5)
    left, _, right, _ = TEXT_AREA
    return [len(picture.rules((left, top + 2, right, bottom - 1), across=True)) for top, bottom in zip(rows, rows[1:])]


def cells(html):
    return [re.findall(r"<td([^>]*)>(.*?)</td>", row) for row in re.findall(r"<tr.*?</tr>", html, re.S)]


def text(cell):
    return re.findall(r">([^<>&]+)<", cell)


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.key("alt+r")
    user.type("2")
    user.key("alt+c")
    user.type("2")
    user.shot("insert-table")
    user.key("Return")
    user.wait_for_no_window("Insert Table")
    assert grid(user.shot("table")) == [3, 3], "the dialog did not make a table of two rows and two columns"

    user.type("Name\tAge\tAnn\t41\tBob\t7")
    filled = user.shot("filled")
    assert grid(filled) == [3, 3, 3], "Tab in the last cell added no row"

    # A drag from the first cell into the second selects the two.
    top, bottom = filled.rules(share=0.5)[0:2]
    left, divider, _ = filled.rules((TEXT_AREA[0], top + 2, TEXT_AREA[2], bottom - 1), across=True)
    user.drag((left + 40, top + 10), (divider + 40, top + 10))
    user.menu("Table", "Merge Cells")
    merged = user.shot("merged")
    assert grid(merged) == [2, 3, 3], "the first row's cells were not merged"

    user.save_as("table.htm")
    rows = cells(user.saved_document())
    assert [[text(body) for _, body in row] for row in rows] == [
        [["Name", "Age"]], [["Ann"], ["41"]], [["Bob"], ["7"]]], rows
    assert 'colspan="2"' in rows[0][0][0]
