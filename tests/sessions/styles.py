"""A style from the style box, by the mouse and by the keyboard: it is one more step of Undo, and the keyboard adds no
paragraph."""

from usersession import TOOLBAR

STYLE_ARROW = (102, 84)
STYLE_TEXT = (40, 84)
HEADING_1 = (40, 116)  # in the dropped list, under Normal
UNDO_BUTTON = (TOOLBAR["undo"][0] - 8, TOOLBAR["undo"][1] - 8, TOOLBAR["undo"][0] + 8, TOOLBAR["undo"][1] + 8)


def look(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def height(picture):
    (line,) = picture.lines()
    return line[3] - line[1]


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    empty = look(user, "empty")
    user.type("Heading words")
    typed = look(user, "typed")

    user.click(*STYLE_ARROW)
    user.shot("style-list")
    user.click(*HEADING_1)
    styled = look(user, "heading")
    assert height(styled) > height(typed) + 4, "the heading style did not make the line larger"
    assert not styled.same(empty, UNDO_BUTTON), "Undo is greyed after a style was picked"

    user.key("ctrl+z")
    assert look(user, "undo-style").same(typed), "Undo did not take the style back"
    user.key("ctrl+z")
    assert look(user, "undo-typing").same(empty), "Undo did not take the typing back"
    user.key("ctrl+y", "ctrl+y")
    assert look(user, "redo").same(styled), "Redo did not bring the typing and the style back"

    # The keyboard: into the box, the next style, Return.
    user.click(*STYLE_TEXT)
    user.key("Down", "Return")
    by_keys = look(user, "next-style-by-keys")
    assert not by_keys.same(styled), "the style chosen by the keyboard did not change the paragraph"
    assert len(by_keys.lines()) == 1, "choosing a style by the keyboard added a paragraph"
