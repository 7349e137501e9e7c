"""Undo and Redo over each kind of edit: typing, a format, a new paragraph, a table from its dialog and a picture from
the file dialog; each step back shows the document as it was, and Redo brings all of it back."""

import re

from PIL import Image

from usersession import TEXT_AREA, TOOLBAR, windows_path

RED = (200, 30, 30)

# The Undo and Redo buttons: greyed when there is nothing to undo or redo.
UNDO_BUTTON = (TOOLBAR["undo"][0] - 8, TOOLBAR["undo"][1] - 8, TOOLBAR["undo"][0] + 8, TOOLBAR["undo"][1] + 8)
REDO_BUTTON = (TOOLBAR["redo"][0] - 8, TOOLBAR["redo"][1] - 8, TOOLBAR["redo"][0] + 8, TOOLBAR["redo"][1] + 8)


def look(user, name):
    """The document with the caret at its end, where nothing is selected: two looks at one state are the same."""
    user.key("ctrl+End")
    return user.shot(name)


def run(user):
    Image.new("RGB", (120, 80), RED).save(user.files / "red.png")
    user.start_host()
    user.key("ctrl+alt+w")
    states = [look(user, "empty")]

    user.type("Plain words")
    states.append(look(user, "typed"))
    user.key("shift+Home", "ctrl+b")
    states.append(look(user, "bold"))
    user.key("Return")
    states.append(look(user, "new-paragraph"))
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.key("Return")
    user.wait_for_no_window("Insert Table")
    states.append(look(user, "table"))
    user.menu("Insert", "Picture", "From File")
    user.wait_for_window("Open")
    user.type(windows_path(user.files / "red.png"))
    user.key("Return")
    user.wait_for_no_window("Open")
    states.append(look(user, "picture"))
    assert states[-1].count_colour(TEXT_AREA, RED, 10) > 0.9 * 120 * 80, "the picture does not show"
    for earlier, later in zip(states, states[1:]):
        assert not later.same(earlier), "an edit did not show"

    for step, state in reversed(list(enumerate(states[:-1]))):
        user.key("ctrl+z")
        back = look(user, f"undo-to-{step}")
        assert back.same(state), f"Undo does not show the document as it was before edit {step + 1}"
    assert back.same(states[0], UNDO_BUTTON), "Undo is not greyed with nothing left to undo"
    assert not back.same(states[0], REDO_BUTTON), "Redo is greyed with edits to redo"

    for step, state in enumerate(states[1:], 1):
        user.key("ctrl+y")
        again = look(user, f"redo-{step}")
        assert again.same(state), f"Redo does not bring edit {step} back"
    assert again.same(states[0], REDO_BUTTON), "Redo is not greyed at the end"

    user.save_as("undone.htm")
    html = user.saved_document()
    assert re.search(r"font-weight:bold[^>]*>Plain(&nbsp;| )words<", html), "the bold words were not saved"
    assert html.count("<td") == 20, "the table of five columns and four rows was not saved"
    assert re.search(r'<img[^>]*src="[^"]*red', html), "the picture was not saved"
