"""Copied cells pasted where they may go and where they may not: at a plain caret in a cell nothing is pasted and
nothing enters the history, so Undo takes back the typing before it and Redo brings that back; over selected cells
the copy fills them, and Undo and Redo take back and bring back only that; saved and reopened as it was left."""

import re

from usersession import TEXT_AREA


def cells(html):
    return [[re.sub(r"<[^>]*>|&nbsp;|\s", "", cell) for cell in re.findall(r"<td[^>]*>(.*?)</td>", row, re.S)]
            for row in re.findall(r"<tr.*?</tr>", html, re.S)]


def ink_width(picture, box):
    """How wide the dark pixels of the box spread: a paragraph of words, or no more than a caret and a mark."""
    bounds = picture.ink_bounds(box)
    return bounds[2] - bounds[0] if bounds else 0


def run(user):
    user.start_host()
    user.key("ctrl+alt+p")
    user.type("Team list\n")
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.key("alt+r")
    user.type("3")
    user.key("alt+c")
    user.type("2")
    user.key("Return")
    user.wait_for_no_window("Insert Table")
    user.type("Name\tRole\tAnn\tLead\tBob\tDev")
    user.key("ctrl+End")
    user.type("Below the table")
    filled = user.shot("filled")
    rows = filled.rules(share=0.3)
    left, divider = filled.rules((TEXT_AREA[0], rows[0] + 2, TEXT_AREA[2], rows[1] - 1), across=True)[1:3]
    table = (TEXT_AREA[0], rows[0] - 2, TEXT_AREA[2], rows[3] + 2)
    # The paragraph below the table, left of the mark that ends the table's last row.
    below = (left - 4, rows[3] + 3, divider, rows[3] + 30)
    assert ink_width(filled, below) > 60, "the typing below the table is not seen"

    user.drag((left + 20, rows[1] + 10), (divider + 40, rows[1] + 10))
    user.shot("row2-selected")
    user.key("ctrl+c")

    # At a plain caret in a cell a copied table has no place: the paste leaves the document as it was.
    user.click(left + 20, rows[2] + 10)
    user.key("Home")
    caret_in_bob = user.shot("caret-in-bob")
    user.key("ctrl+v")
    refused = user.shot("pasted-at-caret")
    assert refused.same(caret_in_bob), "a paste of cells at a plain caret in a cell changed the document"

    # It left no step behind: Undo takes back the typing that came last, and Redo brings it back.
    user.key("ctrl+z")
    undone = user.shot("undo-after-refused-paste")
    assert ink_width(undone, below) < 20, "Undo did not take back the typing below the table"
    assert undone.same(filled, table), "Undo after a paste that did nothing changed the table"
    user.key("ctrl+y")
    redone = user.shot("redo-typing")
    assert redone.same(filled, below), "Redo did not bring back the typing below the table"

    # Over selected cells the copy fills them.
    user.drag((left + 20, rows[2] + 10), (divider + 40, rows[2] + 10))
    user.shot("row3-selected")
    user.key("ctrl+v")
    user.shot("pasted-over-cells")
    user.key("Escape")
    user.save_as("team.htm")
    assert cells(user.saved_document()) == [["Name", "Role"], ["Ann", "Lead"], ["Ann", "Lead"]]

    user.key("ctrl+z")
    back = user.shot("undo-paste-over-cells")
    assert ink_width(back, below) > 60, "Undo of the paste over the cells took the typing below the table too"
    user.save()
    assert cells(user.saved_document()) == [["Name", "Role"], ["Ann", "Lead"], ["Bob", "Dev"]]
    assert "Below the table" in user.saved_document()

    user.key("ctrl+y")
    user.shot("redo-paste-over-cells")
    user.save()
    assert cells(user.saved_document()) == [["Name", "Role"], ["Ann", "Lead"], ["Ann", "Lead"]]

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("team.htm")
    reopened = user.shot("reopened")
    assert len(reopened.rules(share=0.3)) == 4, "the reopened table has not three rows"
