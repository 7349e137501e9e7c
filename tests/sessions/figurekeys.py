"""A rounded rectangle and an ellipse drawn from the drawing bar hold no text: while the new figure is selected the
keys type nothing, Escape gives the caret back, and the next keys go into the text; undo takes the last of them away."""

import html
import re

ROUND_RECT_TOOL = (145, 720)
ELLIPSE_TOOL = (169, 720)
DRAWN = ((150, 450), (300, 560))


def body_text(document):
    body = re.sub(r"(?s).*?<body[^>]*>", "", document, count=1)
    return html.unescape(re.sub(r"<[^>]*>", "", body)).strip()


def run(user):
    user.start_host("figures.htm", content="<html><body><p>Body words.</p></body></html>")
    user.key("ctrl+alt+p", "ctrl+End")
    before = user.shot("before")
    for name, tool in (("round-rect", ROUND_RECT_TOOL), ("ellipse", ELLIPSE_TOOL)):
        user.click(*tool)
        user.drag(*DRAWN)
        drawn = user.shot(f"{name}-drawn")
        assert drawn.difference(before) is not None, f"no {name} was drawn"
        user.type("Shape words")
        typed = user.shot(f"{name}-typed")
        assert typed.same(drawn), f"the keys changed the page while the {name} was selected"
        user.key("Escape")
        user.type("!")
        user.shot(f"{name}-escape-typed")
    user.save()
    saved = user.saved_document()
    assert body_text(saved) == "Body words.!!", saved

    user.key("ctrl+z")
    user.shot("typing-undone")
    user.save()
    assert body_text(user.saved_document()) == "Body words.!", user.saved_document()
