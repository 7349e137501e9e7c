"""Symbols from the Symbol dialog by the mouse and by the keys: the dialog stays in front of the editor while it is
open, the arrows move between its symbols, and Return or Space types the current one; undone, redone and saved."""

import html
import re

# The fifth symbol of the first row of the first set, some 100 px in and 70 px down from the dialog's corner.
CLICKED = "\u2025"
# Two to the right of it, then one row (16 symbols) down from there.
BY_RETURN = "\u00a8"
BY_SPACE = "\u300b"
# In the fifth set, from its first symbol over ten small numerals and the blank codes after them: the first capital.
PAST_BLANKS = "\u2160"
# Inside the grid of symbols, in the dialog's coordinates, below its caption and clear of the recent row.
GRID = (20, 62, 320, 170)


def body_text(document):
    return html.unescape(re.sub(r"<[^>]*>", "", re.sub(r"(?s)<head.*?</head>", "", document))).strip("\ufeff \r\n")


def in_front(picture, opened, grid):
    """The grid's lines and symbols are on the screen, as when the dialog opened (give or take a cell's marks)."""
    return picture.count_dark(grid) > 0.9 * opened.count_dark(grid)


def dialog_box(user, window, box):
    left, top = user.window_position(window)
    left -= user.origin[0]
    top -= user.origin[1]
    return (left + box[0], top + box[1], left + box[2], top + box[3])


def run(user):
    user.start_host("symbols.htm", content="<html><body><p>Sym</p></body></html>")
    user.key("ctrl+End")
    user.key("ctrl+F9")
    dialog = user.wait_for_window("Symbol")
    grid = dialog_box(user, dialog, GRID)
    opened = user.shot("symbol-open")
    assert opened.count_dark(grid) > 200, "the grid of symbols is not drawn"

    # A click types the symbol at the caret, and the dialog stays open in front of the editor.
    user.click(grid[0] + 80, grid[1] + 8)
    clicked = user.shot("symbol-clicked")
    assert user.windows("Symbol"), "the dialog closed after a click"
    assert in_front(clicked, opened, grid), "the dialog went behind the editor after a click"
    assert clicked.difference(opened) is not None, "the click typed nothing"

    # Back in the dialog by its caption: the arrows move from the clicked symbol, Return types the current one.
    caption = dialog_box(user, dialog, (60, 8, 61, 9))
    user.click(caption[0], caption[1])
    user.key("Right", "Right")
    user.shot("symbol-right-right")
    user.key("Return")
    returned = user.shot("symbol-return")
    assert user.windows("Symbol"), "Return closed the dialog"
    assert in_front(returned, opened, grid), "the dialog went behind the editor after Return"
    user.key("Down", "space")
    user.shot("symbol-down-space")
    # The fifth set by its list: Home, then ten times Right passes over the blank cells after the small numerals.
    user.key("F4", "Down", "Down", "Down", "Down", "Return")
    user.key("Home", *["Right"] * 10)
    user.shot("symbol-past-blanks")
    user.key("space")
    user.key("Escape")
    user.wait_for_no_window("Symbol")
    user.type("!")
    user.shot("typed-after-dialog")
    user.save()
    assert body_text(user.saved_document()) == "Sym" + CLICKED + BY_RETURN + BY_SPACE + PAST_BLANKS + "!", user.saved_document()

    # The symbols are typed at the caret as the mark after them is: one undo takes the run away, redo brings it back.
    user.key("ctrl+z")
    user.shot("undone")
    user.save()
    assert body_text(user.saved_document()) == "Sym", user.saved_document()
    user.key("ctrl+y")
    user.shot("redone")
    user.save()
    assert body_text(user.saved_document()) == "Sym" + CLICKED + BY_RETURN + BY_SPACE + PAST_BLANKS + "!", user.saved_document()

    # Opened again, the symbols are there.
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("symbols.htm")
    user.key("ctrl+End")
    user.type("?")
    user.save()
    assert body_text(user.saved_document()) == "Sym" + CLICKED + BY_RETURN + BY_SPACE + PAST_BLANKS + "!?", user.saved_document()
