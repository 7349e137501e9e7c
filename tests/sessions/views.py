"""Zoom from the View menu, and the web and print layouts: the text grows and shrinks back, the print layout shows the
page on its grey desk, and the document is the same in each."""

from usersession import TEXT_AREA

GREY_DESK = (20, 400)  # left of the page in the print layout, in the text area


def text_height(picture):
    (line,) = picture.lines()
    return line[3] - line[1]


def page_width(picture):
    """The distance of the page's left and right edges, the two lines that cross the text area from top to bottom."""
    left, right = picture.rules(across=True, share=0.9)
    return right - left


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.type("Zoom words")
    web = user.shot("web-layout")
    assert web.pixel(*GREY_DESK)[:3] == (255, 255, 255), "the web layout is not white beside the text"

    user.menu("View", "Zoom", "200%")
    zoomed = user.shot("zoom-200")
    ratio = text_height(zoomed) / text_height(web)
    assert 1.7 < ratio < 2.3, f"200% made the text {ratio:.2f} times as high"
    assert not zoomed.same(web, (0, 740, 60, 756)), "the status bar does not show the new zoom"
    user.menu("View", "Zoom", "100%")
    assert user.shot("zoom-100").same(web, (0, 0, 1000, 760)), "100% does not look as before"

    user.key("ctrl+alt+p")
    printed = user.shot("print-layout")
    desk = printed.pixel(*GREY_DESK)[:3]
    assert desk != (255, 255, 255) and max(desk) - min(desk) < 10, f"the print layout shows no grey desk: {desk}"
    user.menu("View", "Zoom", "Whole Page")
    whole = user.shot("whole-page")
    ratio = page_width(whole) / page_width(printed)
    assert 0.4 < ratio < 0.7, f"the whole page is drawn {ratio:.2f} times as wide as at 100%"
    user.menu("View", "Zoom", "100%")
    user.menu("View", "Web Layout")
    assert user.shot("web-again").same(web, TEXT_AREA), "the web layout looks different after the print layout"
