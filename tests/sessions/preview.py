"""Print Preview opened and closed: the preview shows the page in place of the editor's bars, and after it closes the
keyboard types into the document again."""

MENU_BAR = (0, 22, 1000, 46)


def run(user):
    user.start_host()
    user.type("Before the preview")
    before = user.shot("typed")
    user.key("ctrl+shift+p")
    preview = user.wait_for_picture(lambda picture: not picture.same(before, MENU_BAR), "the preview's bar")
    user.shot("preview")
    assert not preview.same(before), "the preview shows nothing new"
    user.key("Escape")
    closed = user.wait_for_picture(lambda picture: picture.same(before, MENU_BAR), "the menu bar again")
    user.shot("closed")
    user.type(" and after")
    after = user.shot("typed-after")
    assert not after.same(closed), "after the preview the keyboard types nothing"
