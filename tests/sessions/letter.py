"""A letter: typed, made bold and italic by keys and by the toolbar, aligned, saved as HTML and opened again."""

import re


def run(user):
    user.start_host()
    empty = user.shot("empty")

    user.type("Dear Ann,\n")
    user.key("ctrl+b")
    user.type("Bold news")
    user.key("ctrl+b")
    user.type(" and ")
    user.click_button("italic")
    user.type("slanted words")
    user.click_button("italic")
    user.type("\nKind regards")
    left = user.shot("typed")
    assert left.count_dark() > empty.count_dark() + 200, "the typed letter does not show"
    user.click_button("align right")
    typed = user.shot("aligned")
    # What changed holds the line where it was and where it is: its ink now lies at the right of that.
    moved = typed.difference(left)
    assert moved is not None, "aligning at the right changed nothing"
    ink = typed.ink_bounds(moved)
    assert ink[0] > moved[0] + 300, f"the last line is not at the right: {ink} in {moved}"

    user.save_as("letter.htm")
    html = user.saved_document()
    assert re.search(r"font-weight:bold[^>]*>Bold(&nbsp;| )news<", html), "the bold words are not bold"
    assert re.search(r"font-style:italic[^>]*>slanted(&nbsp;| )words<", html), "the italic words are not italic"
    assert re.search(r'<p align="right"[^>]*>.*Kind(&nbsp;| )regards', html), "the last line is not aligned right"
    # An HTML document opens in the web layout: the letter is seen so before it is closed.
    user.key("ctrl+alt+w")
    saved = user.shot("saved-web-layout")

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("letter.htm")
    user.key("ctrl+End")
    reopened = user.shot("reopened")
    assert reopened.same(saved), f"the reopened letter looks different at {reopened.difference(saved)}"
