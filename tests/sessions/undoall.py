"""A web page that is longer than the window: everything deleted and undone gives back the page as it was opened, on
the screen and in the saved file. Ctrl+Home from the end puts the heading's line at the top of the view, before the
deletion as after the undo; the scroll bar's arrow shows the room above it again."""

PAGE = "<h1>Quarterly Sales Report</h1>" + "".join(
    f"<table border=1><tr><td>Region {n}</td><td>{n * 40}</td></tr></table><p>Notes for region {n}.</p>"
    for n in range(1, 16))
UP_ARROW = (985, 110)
# The text area right of the caret at the start of the heading, which an undo may leave hidden.
BESIDE_CARET = (20, 102, 976, 706)


def run(user):
    user.start_host("page.htm", content=PAGE)
    opened = user.shot("opened")
    user.save_as("untouched.htm", "htm")
    untouched = user.saved_document()
    user.key("ctrl+End", "ctrl+Home")
    home = user.shot("home-from-end")
    assert home.lines()[0][1] < opened.lines()[0][1], "the heading's line goes to the top"

    user.key("ctrl+End", "ctrl+shift+Home", "Delete")
    user.shot("deleted")
    user.key("ctrl+z")
    user.shot("undone")
    user.key("ctrl+Home")
    assert user.shot("undone-home").same(home, BESIDE_CARET)
    user.click(*UP_ARROW)
    assert user.shot("scrolled-up").same(opened, BESIDE_CARET)
    user.save_as("undone.htm", "htm")
    assert user.saved_document() == untouched
