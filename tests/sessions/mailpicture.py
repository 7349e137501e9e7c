"""A received mail whose picture is both shown in the text and attached: typed in, saved with Ctrl+S, closed and
opened again, twice. The picture still shows, the attachment bar still names the file as the sender did, and the
saved message holds the picture once, shown and attached, under its own name."""

import base64
import email
import email.policy
import io

from PIL import Image, ImageDraw

from usersession import TEXT_AREA

NAME = "harbour.jpg"
CONTENT_ID = "harbour.jpg@mail.example.org"
BLUE = (30, 60, 200)
YELLOW = (240, 210, 20)
# The list of the attachment bar, below the text, in window coordinates.
ATTACHMENTS = (86, 689, 680, 729)


def picture_bytes():
    picture = Image.new("RGB", (120, 80), BLUE)
    ImageDraw.Draw(picture).rectangle((0, 40, 119, 79), fill=YELLOW)
    data = io.BytesIO()
    picture.save(data, "JPEG", quality=95)
    return data.getvalue()


def received(jpeg):
    """A message as a web mail sends one: the page refers to its picture by content id, and the picture's part is
    marked as an attachment too."""
    boundary = "==outer=="
    html = ("<html><body><p>The harbour at noon:</p>"
            f'<p><img src="cid:{CONTENT_ID}" width="120" height="80"></p><p>See you there.</p></body></html>')
    body = base64.encodebytes(html.encode("utf-8")).decode("ascii")
    picture = base64.encodebytes(jpeg).decode("ascii")
    return (f'From: Ann Lee <ann@example.org>\r\nTo: Bob Kim <bob@example.org>\r\nSubject: Harbour\r\n'
            f'MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary="{boundary}"\r\n\r\n'
            f'--{boundary}\r\nContent-Type: text/html; charset="utf-8"\r\nContent-Transfer-Encoding: base64\r\n\r\n'
            f'{body}\r\n--{boundary}\r\nContent-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\n'
            f'Content-Disposition: attachment; filename="{NAME}"\r\nContent-Id: <{CONTENT_ID}>\r\n\r\n'
            f'{picture}\r\n--{boundary}--\r\n').replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")


def check_saved(raw, jpeg, typed):
    """The saved message as Python's own parser reads it."""
    message = email.message_from_bytes(raw, policy=email.policy.default)
    assert not message.defects, f"the saved message is not well formed: {message.defects}"
    parts = list(message.walk())
    pictures = [part for part in parts if part.get_content_type() == "image/jpeg"]
    assert len(pictures) == 1, f"the picture is saved {len(pictures)} times: {[p.get_filename() for p in pictures]}"
    picture = pictures[0]
    assert picture.get_payload(decode=True) == jpeg, "the saved picture is not the received one"
    assert picture.get_content_disposition() == "attachment" and picture.get_filename() == NAME, (
        f"the picture is not attached as {NAME}: {picture.get_content_disposition()} {picture.get_filename()}")
    content_id = (picture.get("Content-ID") or "").strip("<>")
    html = message.get_body(preferencelist=("html",))
    assert html is not None, "the saved message has no page"
    page = html.get_content()
    assert content_id and f"cid:{content_id}" in page, f"the page does not show the attached picture ({content_id})"
    assert typed in page, "the typed words are not saved"
    names = [part.get_filename() for part in parts if part.get_filename()]
    assert names == [NAME], f"the saved message names {names}"


def picture_shows(shot):
    area = shot.crop(TEXT_AREA).convert("RGB")
    return any(all(abs(a - b) <= 24 for a, b in zip(colour, YELLOW)) for colour in area.getdata())


def run(user):
    jpeg = picture_bytes()
    user.start_host("harbour.eml", content=received(jpeg))
    first = user.shot("opened")
    assert picture_shows(first), "the received picture does not show"
    assert first.count_dark(ATTACHMENTS) > 0, "the attachment bar names no file"

    for number, word in enumerate(("Noted.", "Thanks.")):
        user.key("ctrl+End")
        before = user.shot(f"end-{number + 1}")
        user.type(" " + word)
        typed = user.shot(f"typed-{number + 1}")
        # Undo and Redo of the typing, as a person checks it before saving.
        user.key("ctrl+z")
        assert user.shot(f"undone-{number + 1}").same(before), "Undo does not take the typed words away"
        user.key("ctrl+y")
        assert user.shot(f"redone-{number + 1}").same(typed), "Redo does not bring the typed words back"
        user.save()
        saved = user.document.read_bytes()
        user.key("alt+F4")
        user.wait_for_host_to_end()
        user.start_host("harbour.eml")
        again = user.shot(f"reopened-{number + 1}")
        assert picture_shows(again), "the picture does not show once the message is opened again"
        assert again.same(first, ATTACHMENTS), (
            f"the attachment bar shows another name: {again.difference(first, ATTACHMENTS)}")
        check_saved(saved, jpeg, word)
