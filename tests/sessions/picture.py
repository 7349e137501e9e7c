"""A picture from the picture dialog: Insert > Picture > From File, its name typed into the dialog; it shows in the
text, and the saved web page names it."""

import re

from PIL import Image, ImageChops, ImageDraw

from usersession import TEXT_AREA, windows_path

BLUE = (30, 60, 200)
YELLOW = (240, 210, 20)
WIDTH, HEIGHT = 160, 100


def colour_bounds(picture, colour):
    """The bounds of the pixels of one colour in the text area, in window coordinates."""
    area = picture.crop(TEXT_AREA).convert("RGB")
    places = ((x, y) for y in range(area.height) for x in range(area.width))
    found = [place for place, c in zip(places, area.getdata()) if all(abs(a - b) <= 10 for a, b in zip(c, colour))]
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return (min(xs) + TEXT_AREA[0], min(ys) + TEXT_AREA[1], max(xs) + 1 + TEXT_AREA[0], max(ys) + 1 + TEXT_AREA[1])


def run(user):
    # A blue picture with a yellow band across its lower half: the band shows that it is drawn the right way up.
    picture = Image.new("RGB", (WIDTH, HEIGHT), BLUE)
    ImageDraw.Draw(picture).rectangle((0, HEIGHT // 2, WIDTH - 1, HEIGHT - 1), fill=YELLOW)
    picture.save(user.files / "harbour.png")

    user.start_host()
    user.key("ctrl+alt+w")
    user.type("Before the picture ")
    before = user.shot("typed")
    user.menu("Insert", "Picture", "From File")
    user.wait_for_window("Open")
    user.type(windows_path(user.files / "harbour.png"))
    user.shot("dialog")
    user.key("Return")
    user.wait_for_no_window("Open")
    user.key("End")
    shown = user.shot("picture")

    blue, yellow = colour_bounds(shown, BLUE), colour_bounds(shown, YELLOW)
    assert blue and yellow, "the picture does not show"
    # At 100 % a pixel of the picture is a pixel of the screen.
    drawn = (blue[2] - blue[0], yellow[3] - blue[1], yellow[0], yellow[2], yellow[1])
    assert drawn == (WIDTH, HEIGHT, blue[0], blue[2], blue[3]), f"the picture is not drawn as it is: {blue}, {yellow}"
    # It stands after the typed words, on their line's base, and the words are still there.
    words = shown.ink_bounds((TEXT_AREA[0], TEXT_AREA[1], blue[0], TEXT_AREA[3]))
    typed = before.ink_bounds()  # the caret stands after the words there
    assert words and words[2] - words[0] > 0.9 * (typed[2] - typed[0]), f"the words before the picture went: {words}"
    assert words[1] < yellow[3] <= words[3], f"the picture does not stand on the words' line: {words}, {yellow}"

    user.save_as("picture.htm")
    html = user.saved_document()
    image = re.search(r'<img[^>]*src="([^"]*)"', html)
    assert image, "the saved page has no picture"
    assert "harbour" in image.group(1), f"the saved page names another picture: {image.group(1)}"
    assert re.search(r"Before(&nbsp;| )the(&nbsp;| )picture", html), "the text before the picture was not saved"
    # The page's picture is a file beside it that holds the picture.
    named = user.document.parent / image.group(1)
    assert named.is_file(), f"the picture that the page names, {image.group(1)}, was not saved beside it"
    with Image.open(named) as saved:
        assert ImageChops.difference(saved.convert("RGB"), picture).getbbox() is None, "the saved picture differs"
