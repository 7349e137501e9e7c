"""A gutter set in the Paper dialog moves the text in once; the Columns dialog, confirmed twice, leaves it there."""


def text_left(picture, empty):
    """The left edge of the typed words: the ink of what typing changed."""
    typed = picture.difference(empty)
    assert typed is not None, "the typed words do not show"
    return picture.ink_bounds(typed)[0]


def confirm(user, menu, title, name):
    user.menu(*menu)
    user.wait_for_window(title)
    user.shot(name)
    user.key("Return")
    user.wait_for_no_window(title)


def run(user):
    user.start_host()
    empty = user.shot("empty")
    user.type("Words beside the gutter\nand a second line")
    before = text_left(user.shot("typed"), empty)

    user.menu("File", "Page Setup")
    user.wait_for_window("Paper")
    user.key("alt+g", "ctrl+a")
    user.type("10")
    user.shot("paper-gutter")
    user.key("Return")
    user.wait_for_no_window("Paper")
    bound = text_left(user.shot("with-gutter"), empty)
    # 10 mm at the zoom of the page view is a good many pixels.
    assert bound > before + 20, f"the gutter did not move the text in: {before} then {bound}"

    for time in ("first", "second"):
        confirm(user, ("Format", "Column"), "Columns", f"columns-{time}")
        after = text_left(user.shot(f"after-columns-{time}"), empty)
        assert after == bound, f"OK in the Columns dialog moved the text from {bound} to {after} ({time} time)"

    # The gutter is still the Paper dialog's own field, with the margin apart from it.
    user.menu("File", "Page Setup")
    user.wait_for_window("Paper")
    user.shot("paper-again")
    user.key("Escape")
    user.wait_for_no_window("Paper")
