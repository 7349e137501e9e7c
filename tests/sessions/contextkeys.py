"""The right-click menu chosen by its letters: where two items share a letter, the letter only moves the highlight
from one to the next and Return runs the one highlighted, so that asking for Paragraph... never pastes into the text."""

TEXT = "Alpha beta gamma delta."
MENU_SIZE = 100
CARET_INK = 40


def menu_open(user, picture):
    changed = picture.difference(user.plain)
    return changed is not None and changed[2] - changed[0] > MENU_SIZE and changed[3] - changed[1] > MENU_SIZE


def same_text(picture, other):
    """The same lines of ink, give or take the caret, which the right button moved to where it was pressed."""
    return (len(picture.lines()) == len(other.lines()) and
            abs(picture.count_dark() - other.count_dark()) <= CARET_INK)


def right_click(user, x, y, name):
    user._xdotool("mousemove", "--sync", *user._screen_point(x, y))
    user._xdotool("click", "3")
    return user.wait_for_picture(lambda picture: menu_open(user, picture),
                                 "the right-click menu")


def choose(user, line, letters, title, name):
    """Right-click in the line, press the letters and Return: the dialog of that title opens, and Escape closes it."""
    right_click(user, line[0] + 30, (line[1] + line[3]) // 2, name)
    for letter in letters:
        user.key(letter)
        picture = user.shot(f"{name}-{letter}")
        assert not user.windows(title), f"{title} opened before Return"
        assert menu_open(user, picture), f"the menu closed on {letter!r}"
    user.key("Return")
    user.wait_for_window(title)
    user.shot(f"{name}-dialog")
    user.key("Escape")
    user.wait_for_no_window(title)
    after = user.shot(f"{name}-closed")
    assert same_text(after, user.plain), f"the text changed after {title}"


def run(user):
    user.start_host("note.htm", content="<html><body></body></html>")
    user.type(TEXT)
    # Something on the clipboard, which the first item of the menu would paste.
    user.key("ctrl+Home", "ctrl+shift+Right", "ctrl+c", "End")
    user.plain = user.shot("typed")
    (line, *_rest) = user.plain.lines()

    choose(user, line, "pp", "Paragraph", "paragraph")
    choose(user, line, "ss", "Symbol", "symbol")
    choose(user, line, "ff", "Field", "field")

    # A letter of one item still runs it at once.
    right_click(user, line[0] + 30, (line[1] + line[3]) // 2, "style")
    user.key("t")
    user.wait_for_window("Style")
    user.shot("style-dialog")
    user.key("Escape")
    user.wait_for_no_window("Style")

    # The same in a menu of the bar: View holds Ruler and Redraw, both on R.
    before = user.shot("before-ruler")
    user.key("alt+v", "r", "Return")
    ruler = user.shot("ruler")
    assert not ruler.same(before), "R and Return in the View menu did not show the ruler"
    user.key("alt+v", "r", "r")
    user.shot("view-r-r")
    user.key("Return")
    assert user.shot("redrawn").same(ruler), "R, R and Return in the View menu did more than redraw"
    user.key("alt+v", "r", "Return")
    assert same_text(user.shot("no-ruler"), user.plain), "the ruler did not go again"

    user.key("ctrl+z")
    undone = user.shot("undone")
    assert not undone.same(user.plain), "Undo did nothing to the typed text"
    user.key("ctrl+y")
    redone = user.shot("redone")
    assert same_text(redone, user.plain), "Redo did not bring the text back as it was"

    user.save()
    saved = user.saved_document()
    assert saved.count("Alpha") == 1 and TEXT in saved, f"the saved text changed: {saved!r}"
