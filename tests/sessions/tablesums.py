"""A column summed with the mouse and the Table menu in a page's table: the total shows at once, and Undo takes the sum
back and then the typing before it."""

import re

from usersession import TEXT_AREA

PAGE = """<html><body><p>Totals</p>
<table border="1" width="400"><tr><td>Item</td><td>Count</td></tr><tr><td>a</td><td>10</td></tr>
<tr><td>b</td><td>32</td></tr><tr><td>Total</td><td></td></tr></table><p>End</p></body></html>"""

TABLE_BOX = (TEXT_AREA[0], TEXT_AREA[1], 600, TEXT_AREA[3])


def run(user):
    user.start_host("sums.htm", content=PAGE)
    user.key("ctrl+Home", "End")
    user.type("!")
    typed = user.shot("typed")
    rows = typed.rules(TABLE_BOX, share=0.5)
    assert len(rows) == 5, rows
    columns = typed.rules((TABLE_BOX[0], rows[1] + 2, TABLE_BOX[2], rows[2] - 1), across=True)
    assert len(columns) == 3, columns
    total = (columns[1] + 3, rows[3] + 2, columns[2] - 3, rows[4] - 1)
    first_line = (TEXT_AREA[0], TEXT_AREA[1], TEXT_AREA[2], rows[0] - 4)
    assert typed.count_dark(total) == 0

    user.drag((columns[1] + 20, rows[1] + 8), (columns[1] + 20, rows[2] + 8))
    user.menu("Table", "Sum/Average", "Vertical Sum")
    summed = user.shot("summed")
    bounds = summed.ink_bounds(total)
    # Digits of the table's text size, not a dot of one point.
    assert bounds is not None and bounds[3] - bounds[1] >= 6, f"the total is not drawn: {bounds}"

    user.key("ctrl+z")
    undone = user.shot("sum-undone")
    assert undone.count_dark(total) == 0, "Undo did not take the sum back"
    assert undone.same(summed, first_line)

    user.key("ctrl+z")
    assert not user.shot("typing-undone").same(summed, first_line), "Undo stopped at the sum"

    user.key("ctrl+y", "ctrl+y")
    redone = user.shot("redone")
    assert redone.same(summed, first_line) and redone.same(summed, total)

    user.save()
    counts = re.findall(r"font-size:(\w+)\">(\d+)<", user.saved_document())
    assert ("10pt", "42") in counts, counts
