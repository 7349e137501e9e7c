"""A box floated to the right of a page: the text runs beside it, and saved and opened again it stands where it
stood."""

from usersession import TEXT_AREA

YELLOW = (255, 255, 0)
WORDS = " ".join(["words beside the box"] * 12)
PAGE = (f'<p>Start</p><div style="float:right;width:200px;height:120px;background-color:#FFFF00">'
        f'<p>Box</p></div><p>{WORDS}</p>')


def yellow_bounds(picture):
    """The bounds of the yellow text of the box, in window coordinates."""
    area = picture.crop(TEXT_AREA).convert("RGB")
    places = ((x, y) for y in range(area.height) for x in range(area.width))
    found = [place for place, c in zip(places, area.getdata()) if all(abs(a - b) <= 10 for a, b in zip(c, YELLOW))]
    assert found, "no box is shown"
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return (min(xs) + TEXT_AREA[0], min(ys) + TEXT_AREA[1], max(xs) + 1 + TEXT_AREA[0], max(ys) + 1 + TEXT_AREA[1])


def run(user):
    user.start_host("floated.htm", content=PAGE)
    opened = user.shot("opened")
    box = yellow_bounds(opened)
    # At the right of the text, with words to its left on the lines beside it.
    assert box[2] > (TEXT_AREA[0] + TEXT_AREA[2]) // 2, f"the box is not at the right: {box}"
    beside = (TEXT_AREA[0], box[1], box[0] - 4, box[3] + 60)
    assert len(opened.lines(beside)) >= 2, "no text runs beside the box"

    user.save_as("again.htm")
    assert "float:right" in user.saved_document()
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("again.htm")
    reopened = user.shot("reopened")
    assert yellow_bounds(reopened) == box, f"the box moved from {box} to {yellow_bounds(reopened)}"
    assert len(reopened.lines(beside)) >= 2, "no text runs beside the box after opening again"
