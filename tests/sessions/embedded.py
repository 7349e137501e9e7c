"""A web page that holds its picture in the page itself, as a "data:" address: it shows in the text at its size, and the
page saved again names a picture file beside it that holds the same picture."""

import base64
import io
import re

from PIL import Image, ImageDraw

from usersession import TEXT_AREA

GREEN = (20, 150, 60)
ORANGE = (240, 140, 20)
WIDTH, HEIGHT = 120, 80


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
    # A green picture with an orange band across its lower half: the band shows that it is drawn the right way up.
    picture = Image.new("RGB", (WIDTH, HEIGHT), GREEN)
    ImageDraw.Draw(picture).rectangle((0, HEIGHT // 2, WIDTH - 1, HEIGHT - 1), fill=ORANGE)
    encoded = io.BytesIO()
    picture.save(encoded, "PNG")
    address = "data:image/png;base64," + base64.b64encode(encoded.getvalue()).decode()

    user.start_host("page.htm", content=f'<p>Before the picture <img src="{address}" alt="a field"> after it</p>')
    shown = user.shot("opened")
    green, orange = colour_bounds(shown, GREEN), colour_bounds(shown, ORANGE)
    assert green and orange, "the picture does not show"
    # At 100 % a pixel of the picture is a pixel of the screen.
    drawn = (green[2] - green[0], orange[3] - green[1], orange[0], orange[2], orange[1])
    assert drawn == (WIDTH, HEIGHT, green[0], green[2], green[3]), f"the picture is not drawn as it is: {green}, {orange}"

    user.key("ctrl+End")
    user.type(" and more")
    user.shot("typed")
    user.save_as("saved.htm")
    html = user.saved_document()
    image = re.search(r'<img[^>]*src="([^"]*)"', html)
    assert image, "the saved page has no picture"
    assert "data:" not in html, "the saved page still holds the picture in its address"
    assert re.search(r"more", html), "the typed words were not saved"
    # The page's picture is a file beside it that holds the picture.
    named = user.document.parent / image.group(1)
    assert named.is_file(), f"the picture that the page names, {image.group(1)}, was not saved beside it"
    # A picture made by the editor is saved as a JPEG, so its colours are close, not equal.
    with Image.open(named) as saved:
        assert saved.size == picture.size, f"the saved picture has another size: {saved.size}"
        for place, colour in (((WIDTH // 2, HEIGHT // 4), GREEN), ((WIDTH // 2, HEIGHT * 3 // 4), ORANGE)):
            found = saved.convert("RGB").getpixel(place)
            assert all(abs(a - b) <= 16 for a, b in zip(found, colour)), f"the saved picture differs: {found}"
