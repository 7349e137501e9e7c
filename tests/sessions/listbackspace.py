"""Backspace at the start of a bulleted or numbered item takes its bullet or number away and keeps the item as a plain
paragraph; only the next Backspace joins it to the item before, and no key leaves a highlight for typing to replace.
Undo and Redo go step by step, and the saved file opens as it was seen."""

import re


def paragraphs(html):
    return [re.sub(r"<[^>]+>|&nbsp;", " ", p).split() for p in re.findall(r"<p[^>]*>.*?</p>", html, re.S)]


def lines(picture):
    return picture.lines(darkness=128)


def ends(picture):
    """Where each line of text ends, which the caret at a line's start does not change."""
    return [(band[1], band[2]) for band in lines(picture)]


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.click_button("bullets")
    user.type("Item one\nItem two")
    user.key("Home")
    listed = user.shot("home-in-second-item")
    first, second = lines(listed)

    user.key("BackSpace")
    taken = user.shot("bullet-taken")
    assert len(lines(taken)) == 2, f"Backspace joined the items: {lines(taken)}"
    assert taken.same(listed, first), "Backspace changed the first item"
    # Without its bullet the text moves to the paragraph's start.
    assert lines(taken)[1][2] < second[2] - 4, f"the second item keeps its bullet: {lines(taken)[1]} {second}"
    assert taken.count_dark(lines(taken)[1]) < listed.count_dark(second), "Backspace left a highlight on the items"

    # A letter typed now goes into the plain paragraph: nothing is replaced, the items stay apart.
    user.type("Q")
    typed = user.shot("typed-after-backspace")
    assert len(lines(typed)) == 2 and typed.same(listed, first), f"typing joined the items: {lines(typed)}"
    user.key("ctrl+z")
    assert user.shot("typing-undone").same(taken), "Undo of the letter did not give the paragraph back"

    user.key("BackSpace")
    joined = user.shot("joined")
    assert len(lines(joined)) == 1, f"the second Backspace did not join the paragraphs: {lines(joined)}"
    user.key("ctrl+z")
    assert user.shot("join-undone").same(taken), "Undo of the join did not part the paragraphs again"
    user.key("ctrl+z")
    back = user.shot("bullet-back")
    assert ends(back) == ends(listed), f"Undo of the first Backspace did not bring the bullet back: {lines(back)}"
    user.key("ctrl+y", "ctrl+y")
    redone = user.shot("redone")
    assert ends(redone) == ends(joined), f"Redo did not take the bullet away and join again: {lines(redone)}"
    user.key("ctrl+z")
    user.type("Q")
    again = user.shot("typed-again")
    assert ends(again) == ends(typed), f"the letter typed after Undo went elsewhere: {lines(again)} {lines(typed)}"

    # Numbers: the item loses its number and the items after it are numbered on (the empty paragraph shows no ink).
    user.key("End", "Return", "Return")
    user.click_button("numbering")
    user.type("One\nTwo\nThree")
    user.key("Up", "Home", "BackSpace")
    numbered = user.shot("number-taken")
    assert len(lines(numbered)) == 5, f"Backspace joined the numbered items: {lines(numbered)}"

    user.save_as("items", "htm")
    expected = [["l", "Item", "one"], ["QItem", "two"], [], ["1.", "One"], ["Two"], ["2.", "Three"]]
    assert paragraphs(user.saved_document()) == expected, paragraphs(user.saved_document())
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("items.htm")
    reopened = user.shot("reopened")
    assert [band[2] for band in lines(reopened)] == [band[2] for band in lines(numbered)], \
        f"the items open otherwise: {lines(reopened)} {lines(numbered)}"
