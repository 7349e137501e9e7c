"""On facing pages the "Left" preset of the Columns dialog gives both pages the same narrow left column, each page
beside its own gutter."""

from usersession import TEXT_AREA

COLUMNS = "Columns"
WORDS = " ".join(["Words in a narrow column"] * 12)
INK = 160  # the small text of the whole page is grey


def column_of(picture, page):
    """The left edge and the width of the text lines of a page: the median of its lines, so that a short last line
    or a corner mark does not count."""
    below_edge = max(picture.rules(page), default=page[1]) + 2
    lines = [line for line in picture.lines((page[0], below_edge, page[2], page[3]), INK) if line[3] - line[1] > 2]
    assert len(lines) > 4, f"the page at {page} shows {len(lines)} lines of text"
    lines.sort(key=lambda line: line[2] - line[0])
    left, _, right, _ = lines[len(lines) // 2]
    return left - page[0], right - left


def run(user):
    user.start_host()
    user.type(WORDS)
    user.key("ctrl+Return")
    user.type(WORDS)
    user.menu("File", "Page Setup")
    user.wait_for_window("Paper")
    user.key("alt+2", "alt+g", "ctrl+a")
    user.type("10")
    user.shot("paper-two-pages")
    user.key("Return")
    user.wait_for_no_window("Paper")

    user.menu("Format", "Column")
    user.wait_for_window(COLUMNS)
    # The presets are one group of buttons: the arrow keys go from "One" to "Left".
    user.key("Right", "Right", "Right")
    user.shot("left-preset")
    user.key("Return")
    user.wait_for_no_window(COLUMNS)
    user.key("ctrl+Home")
    user.menu("View", "Zoom", "Whole Page")
    whole = user.shot("whole-page")

    edges = whole.rules(across=True)
    assert len(edges) == 3, f"the whole page does not show two pages side by side: edges at {edges}"
    pages = [(left + 3, TEXT_AREA[1], right - 3, TEXT_AREA[3]) for left, right in zip(edges, edges[1:])]
    (first_left, first_width), (second_left, second_width) = (column_of(whole, page) for page in pages)
    assert abs(first_width - second_width) <= 3, f"the left columns are {first_width} and {second_width} pixels wide"
    page_width = pages[0][2] - pages[0][0]
    assert first_width < 0.27 * page_width, f"a left column of {first_width} of {page_width} pixels is not narrow"
    # The gutter stands on the inner side of each page.
    assert abs(first_left - second_left) > 10, f"the columns start {first_left} and {second_left} pixels in"

    # Opened again, the dialog shows the preset that made the columns.
    user.menu("Format", "Column")
    user.wait_for_window(COLUMNS)
    user.shot("columns-again")
    user.key("Escape")
    user.wait_for_no_window(COLUMNS)
