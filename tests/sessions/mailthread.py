"""A reply that came in by mail, answered above its text: opened, Ctrl+Home, a line typed, Ctrl+S. The message is
saved in place (no dialog), and Python's own mail parser reads it as the same message in the same thread: its id,
the thread fields, its trace and its sender's fields as they came, the MIME header once; opened again it shows the
line typed above the received text."""

import email
import email.policy

REPLY = "Thanks, I will look at it."
RECEIVED_TEXT = "Message body"
# The header of a reply as it lies in a mailbox: delivery trace on top, thread fields below the subject.
HEADER = (
    "Return-Path: <ann@example.org>\r\n"
    "Received: from mx.example.org (mx.example.org [192.0.2.10])\r\n"
    "\tby inbox.example.net (Postfix) with ESMTP id F1284;\r\n"
    "\tSun, 18 Nov 2007 00:56:32 -0800 (PST)\r\n"
    "Received: from [10.0.0.1] (really [192.0.2.20])\r\n"
    "          by mx.example.org with ESMTP;\r\n"
    "          Sun, 18 Nov 2007 08:56:27 +0000\r\n"
    "Message-ID: <473FFE27.20003@example.org>\r\n"
    "Date: Sun, 18 Nov 2007 19:56:07 +1100\r\n"
    "From: Ann Lee <ann@example.org>\r\n"
    "User-Agent: Some Mail Program 1.0.6 (Windows/20050716)\r\n"
    "X-Accept-Language: en-us, en\r\n"
    "MIME-Version: 1.0\r\n"
    "To: Bob Kim <bob@example.net>\r\n"
    "Subject: Re: Test reply email\r\n"
    "References: <473FF3B8.9020707@example.org> <348F04F142D69C21-291E56D292BC@example.net>\r\n"
    "In-Reply-To: <348F04F142D69C21-291E56D292BC@example.net>\r\n"
    "Content-Type: text/plain; charset=US-ASCII; format=flowed\r\n"
    "Content-Transfer-Encoding: 7bit\r\n"
)
# The page, inside its edges, in window coordinates.
PAGE = (110, 102, 880, 706)
KEPT = ("Return-Path", "Message-ID", "Date", "From", "User-Agent", "X-Accept-Language", "To", "Subject", "References",
        "In-Reply-To")


def message_of(raw):
    return email.message_from_bytes(raw, policy=email.policy.compat32)


def run(user):
    received = (HEADER + "\r\n" + RECEIVED_TEXT + "\r\n").encode("ascii")
    user.start_host("reply.eml", content=received)
    opened = user.shot("opened")
    assert len(opened.lines(PAGE)) == 1, f"the received message does not show its one line: {opened.lines(PAGE)}"

    user.key("ctrl+Home")
    user.type(REPLY)
    user.key("Return")
    typed = user.shot("typed")
    assert len(typed.lines(PAGE)) == 2, f"the reply does not stand on a line above the received text: {typed.lines(PAGE)}"
    user.key("ctrl+z")
    undone = user.wait_for_picture(lambda picture: len(picture.lines(PAGE)) == 1, "the reply taken back by Undo")
    assert undone.same(opened, PAGE), "Undo does not leave the message as it came"
    user.key("ctrl+y")
    redone = user.wait_for_picture(lambda picture: len(picture.lines(PAGE)) == 2, "the reply put back by Redo")
    assert redone.same(typed, PAGE), "Redo does not put the reply back as it was typed"

    user.save()
    assert not user.windows("Save As"), "Ctrl+S asked for a name for a message that can be written in place"
    user.shot("saved")
    raw = user.document.read_bytes()
    original = message_of(received)
    saved = message_of(raw)
    assert not saved.defects, f"the saved message is not well formed: {saved.defects}"
    for field in KEPT:
        assert saved.get_all(field) == original.get_all(field), (
            f"{field} is saved as {saved.get_all(field)}, it came as {original.get_all(field)}")
    assert saved.get_all("Received") == original.get_all("Received"), "the delivery trace is not kept"
    for field in ("MIME-Version", "Content-Type", "Content-Transfer-Encoding"):
        assert len(saved.get_all(field, [])) == 1, f"{field} is written {saved.get_all(field)}"
    assert "7bit" not in saved["Content-Transfer-Encoding"], "the received body's encoding is written for the new one"
    modern = email.message_from_bytes(raw, policy=email.policy.default)
    body = modern.get_body(preferencelist=("html", "plain"))
    assert body is not None, "the saved message has no text"
    text = body.get_content()
    assert REPLY in text and RECEIVED_TEXT in text, "the saved message does not hold the reply and the received text"
    assert text.index(REPLY) < text.index(RECEIVED_TEXT), "the reply is not above the received text"

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("reply.eml")
    reopened = user.shot("reopened")
    assert len(reopened.lines(PAGE)) == 2, f"the saved message does not open with its two lines: {reopened.lines(PAGE)}"
    # The reply is the longer line: it still stands above the received text.
    lines = reopened.lines(PAGE)
    assert lines[0][2] - lines[0][0] > lines[1][2] - lines[1][0], f"the reply is not the first line: {lines}"
