"""A table a little wider than the text column, at the top of a page: a word typed above it pushes it down, then a
selection from the top across it is deleted, undone and done again. After each step the screen shows what a full
repaint (View > Redraw) shows: no border or mark of the table where it was."""

ROWS = "".join(f"<tr><td>Row {i}/Cell 1</td><td>Row {i}/Cell 2</td><td>Row {i}/Cell 3</td></tr>" for i in range(1, 4))
# Wide enough for its right border and the mark after it to stand just past the column's right edge.
PAGE = "<html><body><table border=1 width=578>" + ROWS + "</table><p></p></body></html>"


def expect_as_redrawn(user, step):
    """The screen after a step, and after View > Redraw, are the same."""
    shown = user.shot(step)
    user.menu("View", "Redraw")
    redrawn = user.shot(f"{step}-redrawn")
    assert shown.same(redrawn), f"{step}: what is drawn differs from a full repaint at {shown.difference(redrawn)}"
    return shown


def run(user):
    user.start_host("moves.htm", content=PAGE)
    user.key("ctrl+alt+p", "ctrl+Home")
    opened = user.shot("print-layout")
    # The page's two edges, and the uprights of the table between them.
    uprights = opened.rules(across=True, share=0.04)
    page_edges = [uprights[0], uprights[-1]]
    assert len(uprights) >= 6, f"the table shows no four uprights: {uprights}"

    user.type("Hello ")
    expect_as_redrawn(user, "typed-above")

    user.key("ctrl+Home")
    for _ in range(8):
        user.key("shift+Down")
    user.key("Delete")
    deleted = expect_as_redrawn(user, "deleted")
    assert deleted.rules(across=True, share=0.04) == page_edges, "a border of the deleted table is still drawn"

    user.key("ctrl+z")
    expect_as_redrawn(user, "delete-undone")
    user.key("ctrl+y")
    expect_as_redrawn(user, "delete-redone")
