"""Find and Replace: Find shows the match, Replace All changes every match, says how many, and Undo takes each back."""

import re

FIND_REPLACE = "Find/Replace"
# In the dialog's own coordinates.
REPLACE_TAB = (88, 37)
REPLACE_ALL = (398, 129)
CANCEL = (398, 191)
TEXT = "The cat sat. A cat ran.\nNo dog here, one cat."


def look(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def paragraphs(html):
    return [re.sub(r"<[^>]+>", "", p).replace("&nbsp;", " ") for p in re.findall(r"<p[^>]*>.*?</p>", html)]


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.type(TEXT)
    before = look(user, "typed")
    first, second = before.lines()

    user.key("ctrl+Home", "ctrl+f")
    user.wait_for_window(FIND_REPLACE)
    user.type("dog")
    user.key("Return")
    found = user.shot("found")
    match = found.difference(before, (first[0], first[1], first[2] + 40, second[3]))
    assert match is not None and (match[1] + match[3]) / 2 > first[3], f"Find did not show the match in line 2: {match}"

    user.click_in(FIND_REPLACE, *REPLACE_TAB)
    user.key("alt+n", "End", "shift+Home")
    user.type("cat")
    user.key("alt+i", "End", "shift+Home")
    user.type("dog")
    user.shot("replace-page")
    user.click_in(FIND_REPLACE, *REPLACE_ALL)
    # The count comes in a message box of the control.
    user.wait_for_window("Skrivo2 .+")
    user.shot("count")
    user.key("Return")
    user.wait_for_no_window("Skrivo2 .+")
    user.click_in(FIND_REPLACE, *CANCEL)
    user.wait_for_no_window(FIND_REPLACE)
    replaced = look(user, "replaced")
    assert not replaced.same(before), "Replace All changed nothing that shows"

    user.save_as("replaced.htm")
    assert paragraphs(user.saved_document()) == ["The dog sat. A dog ran.", "No dog here, one dog."]

    # Each replacement is one step of Undo.
    user.key("ctrl+z", "ctrl+z", "ctrl+z")
    assert look(user, "undone").same(before), "three steps of Undo did not bring the three matches back"
