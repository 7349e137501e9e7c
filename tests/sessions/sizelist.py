"""The size list dropped with the mouse and gone through with the arrow keys: the arrows only move the choice,
Return applies it to the selected words, which stay selected, and Escape takes it back."""

import re

PAGE = (100, 104, 880, 702)
SIZE_BOX = (228, 84)
SIZE_ARROW = (247, 84)
LIST = (218, 140, 262, 460)  # below the line of text
BOX = (SIZE_BOX[0] - 12, 77, SIZE_BOX[0] + 8, 91)  # the number in the box


def open_list(user):
    """A click on the arrow, the pointer left resting on it as a hand leaves it."""
    user._xdotool("mousemove", "--sync", *user._screen_point(*SIZE_ARROW))
    user._xdotool("click", "1")
    return user.shot("list-open")


def list_shows(closed, picture):
    return not picture.same(closed, LIST)


def run(user):
    user.start_host()
    user.type("Words to size")
    user.key("shift+Home")
    selected = user.shot("selected")
    words = selected.lines(PAGE)[0]

    # Escape: the list closes, the box and the words are as they were, and the words are still selected.
    dropped = open_list(user)
    assert list_shows(selected, dropped), "a click on the arrow does not drop the list"
    user.key("Down", "Down")
    moved = user.shot("down-down")
    assert list_shows(selected, moved), "the arrow keys closed the list"
    assert not moved.same(dropped, BOX), "the box does not show the choice that the arrows moved to"
    user.key("Escape")
    user.move_mouse_away()
    escaped = user.shot("escape")
    assert escaped.same(selected, (0, 70, 1000, 706)), "Escape did not leave box, list and text as they were"

    # Return: the size shown is the size of the words, which stay selected.
    open_list(user)
    user.key("Down", "Down")
    chosen = user.shot("down-down-again")
    assert chosen.same(moved, BOX) and chosen.same(moved, LIST), "the list shows another choice the second time"
    user.key("Return")
    user.move_mouse_away()
    applied = user.shot("return")
    assert not list_shows(selected, applied), "Return did not close the list"
    lines = applied.lines(PAGE)
    assert len(lines) == 1, f"Return added a paragraph: {lines}"
    bigger = lines[0]
    assert bigger[2] - bigger[0] > (words[2] - words[0]) * 1.1, f"the words did not grow: {words} to {bigger}"
    assert applied.count_dark(bigger) > 0.6 * (bigger[2] - bigger[0]) * (bigger[3] - bigger[1]), \
        "the words are no longer selected"

    user.save_as("sizes.htm")
    assert re.search(r"font-size:12pt[^>]*>Words(&nbsp;| )to(&nbsp;| )size<", user.saved_document()), \
        "the saved words are not 12 points"
    user.key("ctrl+z")
    undone = user.shot("undo")
    assert undone.same(selected, PAGE), "Undo did not give the words their size back"
    user.key("ctrl+y")
    redone = user.shot("redo")
    assert redone.same(applied, PAGE), "Redo did not make the words 12 points again"

    # The keys are the text's again: what is typed takes the place of the selected words, at their new size.
    user.type("X")
    typed = user.shot("typed")
    lines = typed.lines(PAGE)
    assert len(lines) == 1 and lines[0][2] - lines[0][0] < (bigger[2] - bigger[0]) / 4, \
        f"the typed letter did not take the place of the words: {lines}"
    user.save()
    assert re.search(r"font-size:12pt[^>]*>X<", user.saved_document()), "the typed letter is not 12 points"
