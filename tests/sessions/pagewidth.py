"""Three short paragraphs in the print layout, zoomed to the page width and back: the page and the desk around it fit
the window, with no horizontal scroll bar."""

TEXT = ("The meeting is on Tuesday. Bring the notes.\n"
        "Tuesday we start at nine, and the room is booked.\n"
        "After the meeting we eat. See you Monday.\n")
# The left arrow of a horizontal scroll bar, where the bar would stand at the bottom of the view.
LEFT_ARROW = (12, 690, 20, 702)
# Within the page's edges at both zooms.
PAGE_TEXT = (140, 102, 880, 690)


def run(user):
    user.start_host("week.htm", content="<p>Start</p>")
    user.key("ctrl+End", "Return")
    user.type(TEXT)
    user.key("ctrl+alt+p")
    full = user.shot("print-layout")
    user.menu("View", "Zoom", "Page Width")
    fitted = user.shot("page-width")
    assert fitted.count_dark(LEFT_ARROW) == 0, "a horizontal scroll bar at the page width"
    widths = [right - left for left, _, right, _ in (full.lines(PAGE_TEXT)[1], fitted.lines(PAGE_TEXT)[1])]
    assert widths[1] > widths[0] * 1.1, widths
    user.menu("View", "Zoom", "100%")
    assert user.shot("back-to-100").same(full)
    user.save()
    assert "Tuesday we start" in user.saved_document()
