"""The ruler: the first-line marker, the left-indent marker and a new tab stop dragged with the mouse; the paragraph's
lines move on screen to where the markers were let go, a tab typed after a word goes to the new stop, Undo takes the
indents back, and the saved page keeps the indents."""

import re

# The horizontal ruler's markers, in window coordinates: the first-line marker hangs from the ruler's top, the
# left-indent marker stands below it, and a press on the scale between them adds a tab stop that follows the mouse.
FIRST_LINE_Y = 106
LEFT_INDENT_Y = 116
SCALE_Y = 108
CENTIMETRE = 96 / 2.54  # pixels at 100 %
# The page's text below the rulers, inside the page's edges.
PAGE_TEXT = (115, 130, 890, 700)
# How far what is drawn may stand from where the mouse let go: the ruler snaps to its unit's steps.
NEAR = 3

TEXT = ("A paragraph of words that runs long enough to fill more than one line of the page, so that its first line "
        "and the next show apart when the indents differ, and then one more line of words after that.")


def near(actual, expected):
    return abs(actual - expected) <= NEAR


def points(style, name):
    found = re.search(rf"{name}:(-?[\d.]+)pt", style)
    return float(found.group(1)) if found else 0.0


def run(user):
    user.start_host()
    user.menu("View", "Ruler")
    user.type(TEXT)
    typed = user.shot("typed")
    lines = typed.lines(PAGE_TEXT)
    assert len(lines) >= 2, f"the paragraph does not run over two lines: {lines}"
    margin = lines[0][0]
    assert lines[1][0] == margin, f"the lines do not start together: {lines}"

    # The first-line marker, one centimetre in: only the first line moves.
    user.drag((margin, FIRST_LINE_Y), (round(margin + CENTIMETRE), FIRST_LINE_Y))
    lines = user.shot("first-line").lines(PAGE_TEXT)
    assert near(lines[0][0], margin + CENTIMETRE), f"the first line is not 1 cm in: {lines[0]} from {margin}"
    assert lines[1][0] == margin, f"the second line moved with the first: {lines[1]}"

    # The left-indent marker, two centimetres in: the lines after the first follow it, the first stays.
    user.drag((margin, LEFT_INDENT_Y), (round(margin + 2 * CENTIMETRE), LEFT_INDENT_Y))
    indented = user.shot("left-indent")
    lines = indented.lines(PAGE_TEXT)
    assert near(lines[0][0], margin + CENTIMETRE), f"the first line moved with the left indent: {lines[0]}"
    assert near(lines[1][0], margin + 2 * CENTIMETRE), f"the next lines are not 2 cm in: {lines[1]} from {margin}"

    # A tab stop added at 7 cm and dragged to 5 cm: a tab typed after a word in the next paragraph goes there.
    user.drag((round(margin + 7 * CENTIMETRE), SCALE_Y), (round(margin + 5 * CENTIMETRE), SCALE_Y))
    user.key("ctrl+End", "Return")
    user.type("Total")
    word = user.shot("word")
    user.type("\t100")
    total = user.shot("total")
    row = total.lines(PAGE_TEXT)[-1]
    before = word.lines(PAGE_TEXT)[-1]
    figure = total.ink_bounds((before[2] + 4, row[1], PAGE_TEXT[2], row[3]))
    assert figure is not None, "the figure after the tab does not show"
    assert near(figure[0], margin + 5 * CENTIMETRE), f"the tab does not end at the stop: {figure} from {margin}"

    user.save_as("ruler.htm")
    paragraphs = re.findall(r"<p[^>]*>", user.saved_document())
    assert len(paragraphs) == 2, paragraphs
    for tag in paragraphs:
        left, first = points(tag, "margin-left"), points(tag, "text-indent")
        assert abs(left - 2 / 2.54 * 72) < 2, f"the left indent is not kept as 2 cm: {tag}"
        assert abs(left + first - 1 / 2.54 * 72) < 2, f"the first line is not kept at 1 cm: {tag}"

    # Undo takes back the last paragraph, then the left indent, then the first line's, each a step of its own, and
    # the paragraph's words stay.
    seen = []
    for step in range(12):
        # Undo selects what it gave back; the selection is let go to see the lines' own ink.
        user.key("ctrl+z", "ctrl+End")
        lines = user.shot(f"undo-{step + 1}").lines(PAGE_TEXT)
        assert len(lines) >= 2, f"Undo took the typed paragraph away with the indents: {lines}"
        state = (near(lines[0][0], margin + CENTIMETRE), near(lines[1][0], margin + 2 * CENTIMETRE))
        if not seen or seen[-1] != state:
            seen.append(state)
        if state == (False, False):
            break
    assert seen[-3:] == [(True, True), (True, False), (False, False)], f"Undo did not go back marker by marker: {seen}"
    assert lines[0][0] == margin and lines[1][0] == margin, f"Undo did not take the indents back: {lines}"
