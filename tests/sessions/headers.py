"""A header on page one, kept when the header is given to every page and when a footer is added beside it."""

PAGE = (100, 102, 880, 702)  # the text area within the page's edges


def header_dialog(user, *choices):
    user.menu("Insert", "Header/Footer")
    user.wait_for_window("Header/Footer")
    if choices:
        user.key(*choices)
    user.shot("dialog")
    user.key("Return")
    user.wait_for_no_window("Header/Footer")


def run(user):
    user.start_host()
    user.type("Body text")
    header_dialog(user)
    user.type("My header")
    header, body = user.shot("header-typed").lines(PAGE)
    in_body = (body[0] + 20, body[1] + 3)
    user.click(*in_body)
    made = user.shot("header-made")
    band = (PAGE[0], header[1] - 2, PAGE[2], header[3] + 2)

    user.key("ctrl+End", "ctrl+Return")
    user.type("Page two")
    user.shot("page-two")
    header_dialog(user, "alt+w")
    user.shot("whole-page")
    user.click(*in_body)
    kept = user.shot("page-one")
    assert kept.same(made, band), f"page one's header changed at {kept.difference(made, band)}"

    # A footer beside the header: the caret goes into the footer, and the header keeps its text.
    header_dialog(user, "alt+f")
    user.type("My footer")
    footer = user.shot("footer-typed")
    (typed,) = footer.lines(PAGE)
    assert typed[1] > (PAGE[1] + PAGE[3]) / 2, f"the text went to {typed}, not into the footer at the page's foot"
    user.save_as("headers.doc", "doc")
    saved = user.document.read_bytes()
    for text in ("My header", "My footer"):
        assert text.encode("utf-16-le") in saved, f"{text} was not saved"
    assert "My headerMy footer".encode("utf-16-le") not in saved, "the footer's text went into the header"
