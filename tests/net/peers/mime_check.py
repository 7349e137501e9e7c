"""Reads a MIME message file with Python's own parser and reports its tree: one line per part with its depth,
content type, charset, file name, content id and the SHA-1 of its decoded body, and "html-start" with the first
bytes of each HTML body in hexadecimal, and "html-text" with that body decoded by its own charset label, as UTF-8
in hexadecimal, when the argument "text" follows the file."""
import email
import email.policy
import hashlib
import sys

from peer import report, arguments

report(1)
with open(arguments()[0], "rb") as source:
    message = email.message_from_binary_file(source, policy=email.policy.default)


def walk(part, depth):
    payload = b"" if part.is_multipart() else part.get_payload(decode=True) or b""
    report("part", depth, part.get_content_type(), part.get_content_charset() or "-", part.get_filename() or "-",
           (part.get("Content-ID") or "-").strip("<>"), hashlib.sha1(payload).hexdigest())
    if part.get_content_type() == "text/html":
        report("html-start", payload[:3].hex())
        if "text" in arguments()[1:]:
            try:
                text = payload.decode(part.get_content_charset() or "us-ascii", "replace").lstrip("\ufeff")
                report("html-text", text.encode("utf-8").hex())
            except LookupError:
                report("html-text", "unknown-charset")
        report("html-refers", " ".join(sorted(word.split('"')[0] for word in payload.decode("utf-8", "replace").split("cid:")[1:])) or "-")
    if part.is_multipart():
        for child in part.iter_parts():
            walk(child, depth + 1)


walk(message, 0)
report("defects", len(message.defects))
report("end")
