"""A Word document opened in the print layout shows its first line at the top of the view, as a fresh document does;
the scroll bar's arrow brings the top margin and the page's edge into view, and Ctrl+Home and Ctrl+End on a page that
is all in view leave the view where it is."""

from usersession import TEXT_AREA, windows_path

PAGE = (100, TEXT_AREA[1], 880, TEXT_AREA[3])  # within the page's left and right edges

UP_ARROW = (985, 110)


def run(user):
    user.start_host("note.htm", content="<p>First line</p><p>Second line</p>")
    user.save_as("note.doc", "doc")
    user.key("ctrl+o")
    user.wait_for_window("Open")
    user.type(windows_path(user.files / "note.doc"))
    user.key("Return")
    user.wait_for_no_window("Open")
    opened = user.shot("opened")
    line = opened.lines(PAGE)[0]
    assert line[1] <= TEXT_AREA[1] + 16 and line[2] - line[0] < PAGE[2] - PAGE[0], line
    for _ in range(5):
        user.click(*UP_ARROW)
    scrolled = user.shot("scrolled-up")
    edge, moved = scrolled.lines(PAGE)[:2]
    assert edge[3] - edge[1] <= 2 and edge[2] - edge[0] == PAGE[2] - PAGE[0], edge  # the page's top edge
    assert moved[1] - line[1] >= 72 and moved[3] - moved[1] == line[3] - line[1], (line, moved)
    user.key("ctrl+End", "ctrl+Home")
    assert user.shot("ctrl-end-home").same(scrolled)
