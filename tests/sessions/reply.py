"""A mail reply typed above the quoted text: a received message opens, Ctrl+Home goes to its top, the reply is typed
above the quote and saved; the saved message holds the reply first, then the quote as it was, still set in."""

import email
import email.policy
import re
from email.message import EmailMessage

ATTRIBUTION = "Ann Lee wrote:"
QUOTE = "Could you send the figures for March?"
REPLY = "Here they are, with the totals."


def received():
    message = EmailMessage()
    message["From"] = "Ann Lee <ann@example.org>"
    message["To"] = "Bob Kim <bob@example.org>"
    message["Subject"] = "Re: March figures"
    message.set_content(f"{ATTRIBUTION}\n> {QUOTE}\n")
    message.add_alternative(
        f"<html><body><p>{ATTRIBUTION}</p><blockquote><p>{QUOTE}</p></blockquote></body></html>", subtype="html")
    return message.as_bytes()


def paragraphs(raw):
    """The saved message's HTML body as (the paragraph's attributes, its text), in order."""
    message = email.message_from_bytes(raw, policy=email.policy.default)
    body = message.get_body(preferencelist=("html",))
    assert body is not None, "the saved message has no HTML body"
    found = re.findall(r"<p([^>]*)>(.*?)</p>", body.get_content(), re.S)
    return [(attributes, re.sub(r"<[^>]*>", "", text).replace("&nbsp;", " ")) for attributes, text in found]


def run(user):
    user.start_host("reply.eml", content=received())
    opened = user.shot("opened")
    lines = opened.lines()
    assert len(lines) == 2, f"the received message does not show its two lines: {lines}"
    assert lines[1][0] > lines[0][0] + 20, "the quote is not set in"

    user.key("ctrl+Home")
    user.type(REPLY + "\n")
    typed = user.shot("typed")
    now = typed.lines()
    assert len(now) == 3, f"the reply does not stand on a line of its own above the quote: {now}"
    # The reply starts where the message did; the attribution and the quote keep their places across, one line down.
    assert now[0][0] == lines[0][0], "the reply does not start at the left margin"
    assert [line[0] for line in now[1:]] == [line[0] for line in lines], "the quoted text moved across"
    assert now[1][1] > lines[0][1], "the quoted text did not move down"

    user.save()
    saved = paragraphs(user.document.read_bytes())
    texts = [text for _, text in saved]
    assert texts == [REPLY, ATTRIBUTION, QUOTE], f"the saved message holds {texts}"
    assert "margin-left" not in saved[0][0], "the reply was saved set in, as the quote is"
    assert re.search(r"margin-left:\s*[1-9]", saved[2][0]), f"the quote was saved without its indent: {saved[2][0]}"
