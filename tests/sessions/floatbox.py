"""A text box drawn over a paragraph of a web page and set to square wrapping, saved and opened again twice: each
time the page has the same lines of text, with no empty line after the box or below it, and the box stands where it
was drawn."""

from usersession import TEXT_AREA

SQUARE = (662, 720)  # on the drawing bar
WORDS = " ".join(["words beside the box"] * 40)
PAGE = f"<p>First</p><p>{WORDS}</p><p>Last</p>"
DRAWN = ((620, 150), (860, 260))
# The text left of the box, and the inside of the box, where only its own word stands.
LEFT = (TEXT_AREA[0], TEXT_AREA[1], 600, TEXT_AREA[3])
IN_THE_BOX = (DRAWN[0][0] + 8, DRAWN[0][1] + 8, DRAWN[1][0] - 8, DRAWN[1][1] - 8)


def rows(picture):
    """The top and bottom of each line of text left of the box: a line that moves a pixel across, as the box comes
    back to the nearest pixel, is the same line."""
    return [(top, bottom) for _, top, _, bottom in picture.lines(LEFT)]


def run(user):
    user.start_host("floated.htm", content=PAGE)
    user.shot("opened")
    user.menu("Insert", "Text Box")
    user.drag(*DRAWN)
    user.type("Boxed")
    user.shot("drawn")
    user.click(*SQUARE)
    user.key("Escape", "ctrl+Home")
    before = user.shot("before-save")
    # Square wrapping: the words go round the box, and only its own word stands in it.
    boxed = before.ink_bounds(IN_THE_BOX)
    assert boxed and boxed[2] - boxed[0] < 60, f"no box, or words run through it: {boxed}"
    lines = rows(before)
    beside = [line for line in lines if DRAWN[0][1] < line[1] and line[0] < DRAWN[1][1]]
    assert len(beside) >= 3, f"no text runs beside the box: {lines}"

    pages = []
    for name in ("again.htm", "third.htm"):
        user.save_as(name)
        user.key("alt+F4")
        user.wait_for_host_to_end()
        user.start_host(name)
        user.key("ctrl+Home")
        reopened = user.shot("reopened-" + name.split(".")[0])
        # The same lines, none added after the box or below the text.
        assert rows(reopened) == lines, f"the text's lines changed: {lines} to {rows(reopened)}"
        # A place goes out in whole pixels of the page.
        moved = reopened.ink_bounds(IN_THE_BOX)
        assert moved and all(abs(a - b) <= 2 for a, b in zip(moved, boxed)), f"the box moved: {boxed} to {moved}"
        pages.append(reopened)
    assert pages[1].same(pages[0], TEXT_AREA), f"the page changed again: {pages[1].difference(pages[0], TEXT_AREA)}"
