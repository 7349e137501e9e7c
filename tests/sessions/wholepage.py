"""The web layout after the whole page of the print layout: the text looks as it did before."""


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.type("Zoom words and more words")
    before = user.shot("web-layout")
    user.key("ctrl+alt+p")
    user.menu("View", "Zoom", "Whole Page")
    user.shot("whole-page")
    user.menu("View", "Web Layout")
    after = user.shot("web-layout-again")
    assert after.same(before), f"the text looks different at {after.difference(before)}"
