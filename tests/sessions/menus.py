"""Each menu of the bar opened from the keyboard, as a person who uses the access keys sees it: every underlined
letter's mark stands under its letter, never past the end of a word where it reads as a stray underscore."""

from usersession import _bar_labels, _mnemonic

# Grey labels of disabled items and their marks count as ink; the white of the menu does not.
INK = 170
# A mark is a short stroke alone in its row, just below the text; a separator crosses the whole menu.
LONGEST_MARK = 12
TEXT_HEIGHT = 12
# The column of the item pictures, at the menu's left, holds no label.
PICTURE_COLUMN = 24
# The highlighted title of the bar, above the menu, is part of what changed; the menu's frame is no label.
BAR_HEIGHT = 18
FRAME = 4


def stray_marks(picture, box):
    """The places, in window coordinates, of the marks under which no letter stands."""
    image = picture.crop(box).convert("L")
    width, height = image.size
    pixels = image.load()

    def inked(x, y):
        return 0 <= y < height and pixels[x, y] < INK

    def row(y):
        return [x for x in range(width) if inked(x, y)]

    found = []
    for y in range(3, height - 1):
        mark = row(y)
        if not mark or row(y - 1) or row(y + 1) or not (row(y - 2) or row(y - 3)):
            continue
        if mark[-1] - mark[0] >= LONGEST_MARK:
            continue
        if not any(inked(x, above) for x in mark for above in range(y - TEXT_HEIGHT, y - 1)):
            found.append((mark[0] + box[0], y + box[1]))
    return found


def run(user):
    user.start_host()
    closed = user.shot("closed")
    for name, title in _bar_labels().items():
        user.key(f"alt+{_mnemonic(title)}")
        opened = user.shot(f"menu-{name}")
        left, top, right, bottom = opened.difference(closed, box=(0, 0, 1000, 760))
        # Below the bar, whose title is now highlighted.
        box = (left + PICTURE_COLUMN, top + BAR_HEIGHT, right - FRAME, bottom - FRAME)
        assert not stray_marks(opened, box), f"the {name} menu shows a mark past its letter at {stray_marks(opened, box)}"
        user.key("Escape", "Escape")
