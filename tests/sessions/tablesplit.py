"""Table > Split Table with the caret in the middle row of three: two tables with an empty paragraph between them, at
once; typing goes into the lower table's first cell; Undo and Redo take the split back and bring it again, and the saved
file opens as it was seen."""

import re

from usersession import TEXT_AREA

ROWS = "".join(f"<tr><td>r{i}a</td><td>r{i}b</td></tr>" for i in range(1, 4))
PAGE = "<html><body><p>Top</p><table border=1 width=500>" + ROWS + "</table><p>Bottom</p></body></html>"


def tables(html):
    """The text of the cells of each table, and what stands between each table and the next."""
    found = re.findall(r"<table.*?</table>", html, re.S)
    cells = [[re.sub(r"<[^>]+>", "", cell) for cell in re.findall(r"<td[^>]*>(.*?)</td>", table, re.S)]
             for table in found]
    between = [re.sub(r"<[^>]+>|\s", "", gap) for gap in re.findall(r"</table>(.*?)<table", html, re.S)]
    return cells, between


def borders(picture):
    """The y of each horizontal border of the tables, the ones that bound a row."""
    return picture.rules(share=0.3)


def run(user):
    user.start_host("split.htm", content=PAGE)
    user.key("ctrl+Home", "Down", "Down")
    whole = user.shot("caret-in-row-2")
    assert len(borders(whole)) == 4, f"the table is not three rows: {borders(whole)}"

    # The split is seen at once: the upper table closes under row 1, an empty line, then a table of two rows.
    user.menu("Table", "Split Table")
    split = user.shot("split")
    rules = borders(split)
    assert len(rules) == 5, f"the split shows no two tables of one and two rows: {rules}"
    gaps = [below - above for above, below in zip(rules, rules[1:])]
    assert gaps[1] > gaps[0], f"the two tables touch: {rules}"
    paragraphs = split.lines((TEXT_AREA[0], rules[1] + 2, TEXT_AREA[2], rules[2] - 1), darkness=200)
    assert paragraphs, "no paragraph mark between the tables"

    user.type("X")
    typed = user.shot("typed-after-split")
    user.save()
    cells, between = tables(user.saved_document())
    assert cells == [["r1a", "r1b"], ["Xr2a", "r2b", "r3a", "r3b"]], cells
    assert between == ["&nbsp;"], f"no empty paragraph between the saved tables: {between}"

    # Undo takes the typing, then the split: one table of three rows, as it was.
    user.key("ctrl+z")
    assert user.shot("typing-undone").same(split), "Undo of the typing left the screen unlike the split"
    user.key("ctrl+z")
    user.key("ctrl+Home", "Down", "Down")
    assert user.shot("split-undone").same(whole), "Undo of the split did not bring the one table back"
    user.key("ctrl+y")
    user.key("ctrl+Home", "Down", "Down", "Down")
    redone = user.shot("split-redone")
    assert borders(redone) == rules, f"Redo did not split the table as the command did: {borders(redone)}"
    user.key("ctrl+y")

    # The saved file opens as the split table was seen.
    user.key("alt+F4")
    user.key("n")
    user.wait_for_host_to_end()
    user.start_host("split.htm")
    user.key("ctrl+End")
    reopened = borders(user.shot("reopened"))
    # The file keeps sizes in whole pixels, so a border may come back a pixel lower.
    assert len(reopened) == len(rules) and all(abs(a - b) <= 1 for a, b in zip(reopened, rules)), (
        f"the saved file opens with other tables: {reopened}, not {rules}")
