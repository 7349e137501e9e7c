"""A text box drawn in the print layout over typed paragraphs, typed in and set to square wrapping, saved as a Word
file and opened again. A new box stands in front of the text, which keeps its lines; once the box is square, the
text goes round it and the box holds only its own words, after the Word file as before it."""

SQUARE = (662, 720)  # on the drawing bar
DRAWN = ((450, 160), (700, 260))
# Inside the box, and the part of it below its own first line, where the text of the page runs until it goes round.
IN_THE_BOX = (DRAWN[0][0] + 8, DRAWN[0][1] + 8, DRAWN[1][0] - 8, DRAWN[1][1] - 8)
BELOW_ITS_LINE = (IN_THE_BOX[0], DRAWN[0][1] + 36, IN_THE_BOX[2], IN_THE_BOX[3])
# The text left of the box, and right of it.
LEFT = (330, 100, DRAWN[0][0] - 8, 400)
RIGHT = (DRAWN[1][0] + 8, DRAWN[0][1], 880, DRAWN[1][1])  # short of the edge of the paper
PARAGRAPHS = "".join(f"Paragraph {n} of the report, with a few words to fill the line.\n" for n in range(1, 7))


def run(user):
    user.start_host()
    user.key("ctrl+alt+p")
    user.type(PARAGRAPHS)
    typed = user.shot("typed")
    page_lines = typed.lines(LEFT)
    assert len(page_lines) >= 6, f"the paragraphs are not shown: {page_lines}"
    assert typed.count_dark(BELOW_ITS_LINE) > 0, "no text of the page runs where the box is drawn"

    user.menu("Insert", "Text Box")
    user.drag(*DRAWN)
    user.type("Note in a box")
    in_front = user.shot("in-front")
    # A new box floats in front and the text does not go round it: the lines stay as they were.
    assert in_front.lines(LEFT) == page_lines, f"the text moved for a box in front: {in_front.lines(LEFT)}"
    own = in_front.ink_bounds((IN_THE_BOX[0], IN_THE_BOX[1], IN_THE_BOX[2], BELOW_ITS_LINE[1]))
    assert own, "the box's words are not shown"

    user.click(*SQUARE)
    user.click(300, 500)
    square = user.shot("square")
    lines = square.lines(RIGHT)
    assert len(lines) >= 3, f"the text does not go round the box: {lines}"
    inside = square.ink_bounds(BELOW_ITS_LINE)
    assert not inside, f"text of the page still runs inside the box: {inside}"
    assert square.ink_bounds(IN_THE_BOX), "the box's words are gone"

    # The wrapping is no step of its own: undo takes the words of the box away, and redo brings them back.
    user.key("ctrl+z")
    undone = user.shot("typing-undone")
    left = undone.ink_bounds(IN_THE_BOX[:3] + (BELOW_ITS_LINE[1],))
    assert not left or left[2] - left[0] <= 2, f"undo left the box's words, or more than its caret: {left}"
    assert undone.lines(RIGHT) == lines, f"undo changed the text round the box: {undone.lines(RIGHT)}"
    user.key("ctrl+y")
    redone = user.shot("typing-redone")
    back, words = redone.ink_bounds(IN_THE_BOX), square.ink_bounds(IN_THE_BOX)
    # The caret may stand after the last word.
    assert back and all(abs(a - b) <= 3 for a, b in zip(back, words)), f"redo did not bring the words back: {back}"
    assert redone.lines(RIGHT) == lines, f"redo changed the text round the box: {redone.lines(RIGHT)}"

    user.save_as("box", "doc")
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("box.doc")
    reopened = user.shot("reopened")
    assert reopened.count_dark(BELOW_ITS_LINE) == 0, "after the Word file, text of the page runs inside the box"
    assert reopened.ink_bounds(IN_THE_BOX), "after the Word file, the box's words are gone"
    assert reopened.lines(RIGHT) == lines, f"the text's lines changed: {lines} to {reopened.lines(RIGHT)}"
