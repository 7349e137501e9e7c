"""Three clicks in a row select the paragraph under the pointer, in the print and in the web layout; two select a word."""

import re
import time

PAGE = (100, 104, 880, 702)
FIRST = "Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda."
SECOND = "Second line is here for clicks."


def middle(band):
    return (band[1] + band[3]) // 2


def highlighted_share(picture, band):
    """How much of a line's band is dark: a selected line is a solid block, a line of text mostly light."""
    left, top, right, bottom = band
    return picture.count_dark(band) / ((right - left) * (bottom - top))


def triple_click(user, x, y):
    """Three presses as a hand makes them: quickly, at one place."""
    user._xdotool("mousemove", "--sync", *user._screen_point(x, y))
    user._xdotool("click", "--repeat", "3", "--delay", "60", "1")
    user.move_mouse_away()


def run(user):
    user.start_host()
    user.type(f"{FIRST}\n{SECOND}\nThird.")
    base = user.shot("typed")
    lines = base.lines(PAGE)
    assert len(lines) == 3, f"three paragraphs do not show as three lines: {lines}"
    second = lines[1]
    point = (second[0] + 60, middle(second))

    user.click(*point, count=2)
    word = user.shot("double-click")
    assert 0.05 < highlighted_share(word, second) < 0.6, "two clicks do not select one word of the line"

    user.click(lines[2][0] + 5, middle(lines[2]))
    time.sleep(1)
    triple_click(user, *point)
    whole = user.shot("triple-click")
    assert highlighted_share(whole, second) > 0.7, "three clicks do not select the whole paragraph"
    assert whole.same(word, (PAGE[0], lines[0][1], PAGE[2], lines[0][3])), "three clicks changed the first line"
    assert whole.same(word, (PAGE[0], lines[2][1], PAGE[2], lines[2][3])), "three clicks changed the last line"

    # What a person does with a paragraph so taken: deletes it, takes that back, and makes it bold.
    user.key("Delete")
    deleted = user.shot("deleted")
    assert len(deleted.lines(PAGE)) == 2, "Delete did not take the paragraph away"
    user.key("ctrl+z")
    undone = user.shot("undone")
    assert undone.same(whole), "Undo did not bring the paragraph back, selected"
    user.key("ctrl+y")
    redone = user.shot("redone")
    assert redone.same(deleted), "Redo did not take the paragraph away again"
    user.key("ctrl+z")
    user.key("ctrl+b")
    user.save_as("clicks.htm")
    html = user.saved_document()
    assert re.search(r"font-weight:bold[^>]*>Second(&nbsp;| )line", html), "the paragraph of three clicks is not bold"
    assert not re.search(r"font-weight:bold[^>]*>(Alpha|Third)", html), "another paragraph became bold"

    # In the web layout, a quick third click keeps to the paragraph too.
    user.key("ctrl+alt+w")
    web = user.shot("web")
    lines = web.lines()
    second = lines[1]
    user.click(second[0] + 5, middle(lines[2]))
    time.sleep(1)
    triple_click(user, second[0] + 60, middle(second))
    web_whole = user.shot("web-triple-click")
    assert highlighted_share(web_whole, second) > 0.7, "three clicks in the web layout do not select the paragraph"

    # A click afterwards is one click again: a plain caret, and the paragraph is as it was.
    user.click(lines[2][0] + 5, middle(lines[2]))
    time.sleep(1)
    user.click(second[0] + 60, middle(second))
    single = user.shot("single-click")
    assert highlighted_share(single, second) < 0.6, "one click after three selects more than a caret"

    # Opened again, the document has its three paragraphs, and three clicks select one of them as before.
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("clicks.htm")
    reopened = user.shot("reopened")
    lines = reopened.lines()
    assert len(lines) == 3, f"the reopened document does not show three lines: {lines}"
    triple_click(user, lines[1][0] + 60, middle(lines[1]))
    again = user.shot("reopened-triple-click")
    # The bold letters leave more of the line light: the block of the selection is measured instead.
    block = again.lines()[1]
    assert block[0] <= lines[1][0] and block[2] >= lines[1][2] and highlighted_share(again, block) > 0.7, \
        "three clicks in the reopened document do not select the paragraph"
