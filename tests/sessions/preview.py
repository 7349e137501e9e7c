"""Print Preview opened and closed: the preview shows the page in place of the editor's bars, and after it closes the
view shows what it showed before, scrolled down the page or at its top edge, and the keyboard types into the document
again."""

from usersession import TEXT_AREA

MENU_BAR = (0, 22, 1000, 46)
SCROLL_UP = (985, 110)  # the vertical scroll bar's upper arrow


def preview_and_close(user, before):
    user.key("ctrl+shift+p")
    preview = user.wait_for_picture(lambda picture: not picture.same(before, MENU_BAR), "the preview's bar")
    user.shot("preview")
    assert not preview.same(before), "the preview shows nothing new"
    user.key("Escape")
    closed = user.wait_for_picture(lambda picture: picture.same(before, MENU_BAR), "the menu bar again")
    user.shot("closed")
    assert closed.same(before, TEXT_AREA), f"after the preview the view has moved: {closed.difference(before)}"
    return closed


def run(user):
    user.start_host()
    user.type("Before the preview")
    before = user.shot("typed")
    preview_and_close(user, before)
    # The top of the page, above its margin, by the scroll bar's arrow.
    user.click(*SCROLL_UP)
    user.wait_for_picture(lambda picture: not picture.same(before), "the page's top edge")
    closed = preview_and_close(user, user.shot("page-top"))
    user.type(" and after")
    after = user.shot("typed-after")
    assert not after.same(closed), "after the preview the keyboard types nothing"
