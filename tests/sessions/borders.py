"""A box around two paragraphs, closed at once when the paragraph after them loses its border."""

PAGE = (100, 102, 880, 702)  # the text area within the page's edges
BOX_SETTING = (308, 445)  # the setting buttons of the Paragraph Border dialog, in the host window
NO_BORDER_SETTING = (308, 282)


def border(user, setting):
    user.menu("Format", "Paragraph Border")
    user.wait_for_window("Paragraph Border")
    user.click(*setting)
    user.shot("border-dialog")
    user.key("Return")
    user.wait_for_no_window("Paragraph Border")


def run(user):
    user.start_host()
    user.type("Boxed one")
    border(user, BOX_SETTING)
    user.key("Return")
    user.type("Boxed two")
    boxed = user.shot("boxed").rules(PAGE, share=0.5)
    assert len(boxed) == 2, f"the two paragraphs are not drawn in one box: {boxed}"
    user.key("Return")
    user.shot("third")
    border(user, NO_BORDER_SETTING)
    user.type("Plain")
    plain = user.shot("plain").rules(PAGE, share=0.5)
    assert plain == boxed, f"the box's rules are at {plain}, not at {boxed} as before the third paragraph"
