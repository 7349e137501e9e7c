"""Into a table by the arrow keys from the lines around it, and a row inserted below with the caret kept in its column."""

import re

ROWS = "".join(f"<tr><td>r{i}a</td><td>r{i}b</td></tr>" for i in range(1, 4))
PAGE = "<html><body><p>Top</p><table border=1 width=500>" + ROWS + "</table><p>Bottom</p></body></html>"


def cells(html):
    return [re.findall(r"<td[^>]*>(.*?)</td>", row, re.S) for row in re.findall(r"<tr.*?</tr>", html, re.S)]


def text(cell):
    return "".join(re.findall(r">([^<>]*)<", f">{cell}<")).strip()


def run(user):
    user.start_host("cells.htm", content=PAGE)
    user.key("ctrl+Home", "Down")
    user.type("Down")
    user.shot("down-into-table")
    user.key("ctrl+End", "Home", "Up")
    user.type("Up")
    user.shot("up-into-table")

    # A row below the second row's first cell: the typing goes into the new row's first cell.
    user.key("Up")
    user.menu("Table", "Insert Cells")
    user.wait_for_window("Insert Cells")
    user.key("alt+b")
    user.shot("insert-cells")
    user.key("Return")
    user.wait_for_no_window("Insert Cells")
    user.type("New")
    user.shot("row-typed")

    user.save()
    rows = [[text(cell) for cell in row] for row in cells(user.saved_document())]
    assert rows == [["Downr1a", "r1b"], ["r2a", "r2b"], ["New", "&nbsp;"], ["Upr3a", "r3b"]], rows
