"""Home and End in the cells of a table. At the start of a line Home goes on to the first cell of the row, and at the
end of a line End goes on to the row's last cell, each at the start of that cell; elsewhere they move along the line
in the cell, also in a cell whose text wraps. Shift+Home and Shift+End select within the cell's line, Ctrl+Home and
Ctrl+End go to the start and the end of the document; the typing is undone, redone, saved and opened again."""

import re

from usersession import TEXT_AREA

WORDS = " ".join(f"w{i:02}" for i in range(1, 41))
CELL = "<td width=200>"
ROWS = "".join(f"<tr>{CELL}r{i}a one</td>{CELL}r{i}b two</td>{CELL}r{i}c six</td></tr>" for i in range(1, 4))
ROWS += f"<tr>{CELL}r4a</td>{CELL}{WORDS}</td>{CELL}r4c</td></tr>"
PAGE = "<html><body><p>Top line</p><table border=1 width=600>" + ROWS + "</table><p>Bottom line</p></body></html>"
# Pixels beyond a cell's right rule that its justified lines may touch.
TOUCH = 4


def cells(html):
    return [re.findall(r"<td[^>]*>(.*?)</td>", row, re.S) for row in re.findall(r"<tr.*?</tr>", html, re.S)]


def text(cell):
    return " ".join("".join(re.findall(r">([^<>]*)<", f">{cell}<")).replace("&nbsp;", " ").split())


def table_rows(user):
    return [[text(cell) for cell in row] for row in cells(user.saved_document())]


def outside_table(user):
    body = re.sub(r"<table.*</table>", "|", user.saved_document(), flags=re.S)
    return [text(part) for part in body.split("|")]


class Grid:
    """The table's rows and columns on the screen, from its rules."""

    def __init__(self, picture):
        self.rows = picture.rules(share=0.5)
        self.columns = picture.rules((TEXT_AREA[0], self.rows[0], TEXT_AREA[2], self.rows[-1]), across=True)
        assert len(self.rows) == 5 and len(self.columns) == 4, (self.rows, self.columns)

    def box(self, row, column):
        return (self.columns[column], self.rows[row], self.columns[column + 1] + 1, self.rows[row + 1] + 1)

    def inside(self, row, column):
        """The box within the cell's rules."""
        left, top, right, bottom = self.box(row, column)
        return (left + 2, top + 2, right - 2, bottom - 2)


def typed_into(user, grid, row, column, letters, step):
    """Types at the caret and checks that only the given cell changed on the screen."""
    before = user.shot(f"before-{step}")
    user.type(letters)
    after = user.shot(step)
    changed = after.difference(before)
    left, top, right, bottom = grid.box(row, column)
    right += TOUCH
    assert changed and left <= changed[0] and changed[2] <= right and top <= changed[1] and changed[3] <= bottom, (
        f"{step}: the typing changed {changed}, not only the cell at {grid.box(row, column)}")


def run(user):
    user.start_host("cells.htm", content=PAGE)
    grid = Grid(user.shot("opened"))

    # Tab leaves the caret at the start of the row's third cell: Home there goes on to the start of the first cell,
    # and Home at the start of the first cell stays.
    user.key("ctrl+Home", "Down", "Down", "Tab", "Tab", "Home")
    typed_into(user, grid, 1, 0, "1", "home-from-third-cell")
    user.key("Left", "Home")
    typed_into(user, grid, 1, 0, "2", "home-in-first-cell")

    # The first End goes to the end of the line, the second one to the start of the row's last cell; at the end of
    # the last cell End stays.
    user.key("ctrl+Home", "Down", "Down", "Down", "End")
    typed_into(user, grid, 2, 0, "3", "end-in-first-cell")
    user.key("End")
    typed_into(user, grid, 2, 2, "4", "end-again")
    user.key("End", "End")
    typed_into(user, grid, 2, 2, "5", "end-in-last-cell")

    # Shift+End and Shift+Home select the line of the cell and no further, however often they are pressed.
    user.key("ctrl+Home", "Down", "Tab", "shift+End", "shift+End")
    user.shot("shift-end")
    typed_into(user, grid, 0, 1, "S", "typed-over-shift-end")
    user.key("Tab", "End", "shift+Home", "shift+Home")
    user.shot("shift-home")
    typed_into(user, grid, 0, 2, "H", "typed-over-shift-home")

    # In a cell whose text wraps, Home and End go to the ends of the caret's line within the cell.
    user.key("ctrl+Home", "Down", "Down", "Down", "Down", "Tab", "Down", "End")
    typed_into(user, grid, 3, 1, "E", "end-in-wrapped-line")
    user.key("Down", "Home")
    typed_into(user, grid, 3, 1, "B", "home-in-wrapped-line")

    # Ctrl+Home and Ctrl+End from a cell go to the start and the end of the document.
    user.key("ctrl+Home")
    user.type("T")
    user.key("Down", "ctrl+End")
    at_end = user.shot("ctrl-end")
    user.type("Z")
    typed = user.shot("typed-at-end")

    user.key("ctrl+z")
    undone = user.shot("undo")
    assert undone.same(at_end), f"undo left the page different at {undone.difference(at_end)}"
    user.key("ctrl+y")
    redone = user.shot("redo")
    assert redone.same(typed), f"redo left the page different at {redone.difference(typed)}"
    user.save()
    rows = table_rows(user)
    wrapped = rows[3][1]
    assert rows[:3] == [["r1a one", "S", "H"], ["21r2a one", "r2b two", "r2c six"],
                        ["r3a one3", "r3b two", "4r3c six5"]], rows
    assert [rows[3][0], rows[3][2]] == ["r4a", "r4c"], rows
    # E ends a line of the wrapped cell and B starts a later one, each between two of its words.
    assert re.fullmatch(r"w01( w\d\d)+ Ew\d\d( w\d\d)+ Bw\d\d( w\d\d)+ w40", wrapped), wrapped
    assert wrapped.replace("E", "").replace("B", "") == WORDS, wrapped
    assert outside_table(user)[0].endswith("TTop line") and outside_table(user)[-1].endswith("Bottom lineZ"), (
        outside_table(user))

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("cells.htm")
    reopened = user.shot("reopened")
    # The wrapped cell breaks its lines where it did before it was saved.
    counts = [len(picture.lines(Grid(picture).inside(3, 1))) for picture in (redone, reopened)]
    assert counts == [5, 5], counts
