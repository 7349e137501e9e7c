"""A heading picked from the style box, saved in each type that a letter goes out in and opened again. The native file
keeps the style: the style box names it again with the caret in the heading. The Word file and the web page carry the
heading's look, not its name: their writers give every paragraph its look directly, so the heading is as large and
bold as it was. A page that marks its heading as such opens with the heading style named in the box, and the text
after it in the normal one."""

STYLE_ARROW = (102, 84)
NORMAL = (40, 100)  # the first of the dropped list
HEADING_1 = (40, 116)  # under it
STYLE_BOX = (6, 76, 94, 92)  # the text of the style box
PAGE_TEXT = (200, 110, 880, 706)  # inside the page of the print layout, where a Word file opens


def in_heading(user, name):
    user.key("ctrl+Home")
    return user.shot(name)


def in_body(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def heights(picture, box=None):
    return [bottom - top for _, top, _, bottom in (picture.lines(box) if box else picture.lines())]


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.type("Quarterly report")
    user.click(*STYLE_ARROW)
    user.shot("style-list")
    user.click(*HEADING_1)
    user.key("End", "Return")
    user.click(*STYLE_ARROW)
    user.click(*NORMAL)
    user.type("Dear Ann,")
    body = in_body(user, "body")
    heading = in_heading(user, "heading")
    assert not heading.same(body, STYLE_BOX), "the style box names the same style in the heading and in the text"
    heading_height, body_height = heights(heading)
    assert heading_height > body_height + 4, f"the heading is not larger than the text: {heights(heading)}"

    user.save_as("letter.tvd", "tvd")
    user.save_as("letter.htm", "htm")
    user.save_as("letter.doc", "doc")
    user.key("alt+F4")
    user.wait_for_host_to_end()

    page = (user.files / "letter.htm").read_text("utf-8-sig")
    assert "font-size:24pt;font-weight:bold\">Quarterly report" in page, "the page lost the heading's look"

    user.start_host("letter.tvd")
    again = in_heading(user, "reopened-tvd")
    assert again.same(heading, STYLE_BOX), "the native file lost the heading's style"
    user.key("alt+F4")
    user.wait_for_host_to_end()

    for file_type in ("htm", "doc"):
        user.start_host(f"letter.{file_type}")
        again = in_heading(user, f"reopened-{file_type}")
        shown = heights(again, PAGE_TEXT if file_type == "doc" else None)
        assert len(shown) == 2 and shown[0] > shown[1] + 4, f"the .{file_type} file lost the heading's look: {shown}"
        user.key("alt+F4")
        user.wait_for_host_to_end()

    user.start_host("marked.htm", content="<h1>Quarterly report</h1><p>Dear Ann,</p>")
    marked = in_heading(user, "marked-heading")
    assert marked.same(heading, STYLE_BOX), "a page's h1 does not open in the heading style"
    marked_body = in_body(user, "marked-body")
    assert marked_body.same(body, STYLE_BOX), "the text after a page's heading is not in the normal style"
