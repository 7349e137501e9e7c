"""Down and Up across the edges of tables: from a typed line into a table made by Insert Table, where Insert Cells then
acts on the cell, and from one table into a second one that stands right below it, and back; then the arrows at the
outer edges of two such tables that are all the document holds."""

import re

ROWS = "".join(f"<tr><td>{name}{i}a</td><td>{name}{i}b</td></tr>" for name in "pq" for i in (1, 2))
STACKED = (
    "<html><body><p>Top</p>"
    f"<table border=1 width=500>{ROWS[:len(ROWS) // 2]}</table>"
    f"<table border=1 width=500>{ROWS[len(ROWS) // 2:]}</table>"
    "<p>Bottom</p></body></html>"
)
ALONE = STACKED.replace("<p>Top</p>", "").replace("<p>Bottom</p>", "")


def cells(html):
    return [re.findall(r"<td[^>]*>(.*?)</td>", row, re.S) for row in re.findall(r"<tr.*?</tr>", html, re.S)]


def text(cell):
    return "".join(re.findall(r">([^<>]*)<", f">{cell}<")).replace("&nbsp;", "").strip()


def table_rows(user):
    return [[text(cell) for cell in row] for row in cells(user.saved_document())]


def insert_table(user):
    """Table > Insert Table of two rows and two columns."""
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.key("alt+r")
    user.type("2")
    user.key("alt+c")
    user.type("2")
    user.key("Return")
    user.wait_for_no_window("Insert Table")


def run(user):
    # A line, then a table by the dialog; Down from the line goes into the cell under the caret.
    user.start_host()
    user.type("Above the table\n")
    insert_table(user)
    user.key("ctrl+Home", "Down")
    user.type("Down")
    user.shot("down-from-line")

    # Insert Cells acts on that cell: a row below it, and the typing goes into the new row.
    user.menu("Table", "Insert Cells")
    user.wait_for_window("Insert Cells")
    user.key("alt+b")
    user.shot("insert-cells")
    user.key("Return")
    user.wait_for_no_window("Insert Cells")
    user.type("New")
    user.shot("row-typed")

    # A second table inserted in the paragraph right after the first: Up from it goes into the first one's bottom row.
    user.key("Down", "Down")
    insert_table(user)
    user.type("Second")
    user.key("Up")
    user.type("Up")
    user.shot("up-from-inserted")
    user.save_as("typed.htm")
    rows = table_rows(user)
    assert rows == [["Down", ""], ["New", ""], ["Up", ""], ["Second", ""], ["", ""]], rows
    user.key("alt+F4")
    user.wait_for_host_to_end()

    # Two tables one right below the other: Down from the first one's last row goes into the second one's first
    # row, in the caret's column, and Up goes back.
    user.start_host("stacked.htm", content=STACKED)
    user.key("ctrl+Home", "Down", "Down", "End", "Down")
    user.type("Down")
    user.shot("down-into-second")
    user.key("Up")
    user.type("Up")
    user.shot("up-into-first")
    user.save()
    rows = table_rows(user)
    assert rows == [["p1a", "p1b"], ["p2aUp", "p2b"], ["q1aDown", "q1b"], ["q2a", "q2b"]], rows
    user.key("alt+F4")
    user.wait_for_host_to_end()

    # The two tables alone: Up from the first row stays in its cell, Left from the second table's first cell goes into
    # the first table's last cell, Right from there leaves it behind the table, and Down from the last row goes to the
    # end of the document behind the second table, where typing adds a line.
    user.start_host("alone.htm", content=ALONE)
    user.key("ctrl+Home", "Right", "Up")
    user.shot("up-from-top")
    user.type("U")
    user.key("Down", "Down", "Home")
    user.shot("second-first-cell")
    user.key("Left")
    user.shot("left-into-first")
    user.type("L")
    user.key("Right")
    user.shot("right-behind-first")
    user.key("Right", "Right", "Down")
    user.shot("second-last-row")
    user.key("Down")
    user.shot("down-to-end")
    user.type("End")
    user.shot("end-typed")
    user.save()
    rows = table_rows(user)
    assert rows == [["Up1a", "p1b"], ["p2a", "p2bL"], ["q1a", "q1b"], ["q2a", "q2b"]], rows
    after = user.saved_document().rpartition("</table>")[2]
    assert text(after) == "End", after
