"""Save As in the types of the dialog, and each file opened again: the native and Word files and the web page look as
the document did; the text file keeps the words and loses the bold; the HWP file keeps the words, the bold and the
lines, and lays its spaces out as that format does, half the size wide."""

TYPES = ("tvd", "doc", "hwp", "txt", "htm")
# Pixels to the right of a line that its wider spaces may push it into.
LINE_ROOM = 60


def look(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def shift_of_rest(before, reopened):
    """Two pictures of a line of the same size: how far right all after the first column in which they differ stands
    in `reopened`; 0 when they are the same, None when the rest is not the same picture moved along."""
    width, height = before.size

    def part(image, left, right):
        return image.crop((left, 0, right, height)).tobytes()

    start = next((x for x in range(width) if part(before, x, x + 1) != part(reopened, x, x + 1)), None)
    if start is None:
        return 0
    for shift in range(1, width - start):
        if part(before, start, width - shift) == part(reopened, start + shift, width):
            return shift
    return None


def check_spaces_widened(reopened, before, empty):
    """Each line of `before` has one space. Without the gap below lines that the format has no room for, the lines
    stand a little higher but as far apart; the words before the space look alike, and all after it is the same
    picture moved right by the same amount on every line."""
    lines = before.lines(before.difference(empty))
    moved = reopened.lines(reopened.difference(empty))
    assert len(moved) == len(lines) == 2, f"the HWP file has lines {moved}"
    assert moved[1][1] - moved[0][1] == lines[1][1] - lines[0][1], f"the HWP file's lines stand at {moved}"
    shifts = []
    for (left, top, right, bottom), (_, moved_top, _, _) in zip(lines, moved):
        shown = before.crop((left, top, right + LINE_ROOM, bottom))
        again = reopened.crop((left, moved_top, right + LINE_ROOM, moved_top + bottom - top))
        shifts.append(shift_of_rest(shown, again))
    assert shifts[0] and len(set(shifts)) == 1, f"the HWP file's lines are not the same words: {shifts}"


def run(user):
    user.start_host()
    empty = look(user, "empty")
    user.type("Hello ")
    user.key("ctrl+b")
    user.type("bold")
    user.key("ctrl+b")
    user.type("\nSecond line")
    print_layout = look(user, "typed")
    for file_type in TYPES:
        user.save_as("saved", file_type)
    user.key("ctrl+alt+w")
    web_layout = look(user, "web-layout")
    user.key("alt+F4")
    user.wait_for_host_to_end()

    text = (user.files / "saved.txt").read_bytes().decode("utf-16")
    assert text == "\ufeffHello bold\r\nSecond line\r\n" or text == "Hello bold\r\nSecond line\r\n", repr(text)

    for file_type in TYPES:
        user.start_host(f"saved.{file_type}")
        reopened = look(user, f"reopened-{file_type}")
        if file_type == "htm":
            # A web page opens in the web layout.
            assert reopened.same(web_layout), f"the web page looks different at {reopened.difference(web_layout)}"
        elif file_type == "hwp":
            check_spaces_widened(reopened, print_layout, empty)
        elif file_type == "txt":
            first, second = print_layout.lines(print_layout.difference(empty))
            changed = reopened.difference(print_layout)
            assert changed is not None and changed[3] <= second[1], f"the text file is not plain: {changed}"
        else:
            assert reopened.same(print_layout), f"the .{file_type} file looks different at " + str(
                reopened.difference(print_layout))
        user.key("alt+F4")
        user.wait_for_host_to_end()
