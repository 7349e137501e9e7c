"""A header typed in the print layout and left by Escape, as a note is: the next keys go to the top of the page's body
text, and undo takes them back out of the body."""

import html
import re

# The header's line, in the top margin of the first page above the body's first line.
HEADER_BAND = (180, 144, 760, 164)


def paragraphs(document):
    body = re.sub(r"(?s).*?<body[^>]*>", "", document, count=1)
    found = re.findall(r"(?s)<p[^>]*>(.*?)</p>", body)
    return [html.unescape(re.sub(r"<[^>]*>", "", text)).strip() for text in found]


def run(user):
    user.start_host("head.htm", content="<html><body><p>First body line.</p><p>Second body line.</p></body></html>")
    user.key("ctrl+alt+p")
    user.menu("Insert", "Header/Footer")
    user.wait_for_window("Header/Footer")
    user.key("Return")
    user.wait_for_no_window("Header/Footer")
    user.type("My header line")
    typed = user.shot("header-typed")
    assert typed.count_dark(HEADER_BAND) > 100, "the header's text is not shown"

    user.key("Escape")
    user.type("Q")
    left = user.shot("header-left")
    # The header's line keeps its words and loses the caret.
    assert left.count_dark(HEADER_BAND) < typed.count_dark(HEADER_BAND), "the key after Escape went into the header"
    user.save()
    assert paragraphs(user.saved_document()) == ["QFirst body line.", "Second body line."], user.saved_document()

    user.key("ctrl+z")
    undone = user.shot("undone")
    assert undone.same(left, HEADER_BAND), "undo changed the header"
    user.save()
    assert paragraphs(user.saved_document()) == ["First body line.", "Second body line."], user.saved_document()
    user.key("ctrl+y")
    user.shot("redone")
    user.save()
    assert paragraphs(user.saved_document()) == ["QFirst body line.", "Second body line."], user.saved_document()
