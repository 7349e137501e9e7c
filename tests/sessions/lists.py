"""Lists: bullets from the menu, numbers from the toolbar; Return continues a list, and ends it on an empty item."""

import re


def paragraphs(html):
    return re.findall(r"<p[^>]*>.*?</p>", html)


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.menu("Format", "Bullets", "Insert")
    user.type("Apples\nPears\n")
    continued = user.shot("list-continued")
    apples, pears, third = continued.lines()
    assert third[0] == apples[0] and third[2] - third[0] > 4, "the new item shows no bullet"

    user.key("Return")
    ended = user.shot("list-ended")
    apples, pears, caret = ended.lines()
    assert caret[2] - caret[0] <= 3, "the line after the list shows more than the caret"
    assert caret[1] - pears[1] > 1.5 * (pears[1] - apples[1]), "Return on the empty item left no empty line"

    user.type("After\n")
    user.click_button("numbering")
    user.type("One\nTwo")
    user.shot("numbered")

    user.save_as("lists.htm")
    # A bullet is saved as the letter "l" of a symbol font, a number as its text.
    texts = [re.sub(r"<[^>]+>|&nbsp;", " ", p).split() for p in paragraphs(user.saved_document())]
    assert texts == [["l", "Apples"], ["l", "Pears"], [], ["After"], ["1.", "One"], ["2.", "Two"]], texts
