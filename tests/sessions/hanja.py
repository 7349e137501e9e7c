"""Hanja: the Hanja key after a Hangul syllable lists the Hanja of its reading; Escape leaves the syllable, and a
candidate picked with the keyboard takes its place, on screen and in the saved page."""

import re

DIALOG = "Convert to Chinese"


def text_of(html):
    return re.sub(r"<[^>]*>", "", html).replace("&nbsp;", " ")


def run(user):
    user.start_host("greeting.htm", content="<p>대한</p>")
    user.key("ctrl+End")
    hangul = user.shot("hangul")

    user.key("Hangul_Hanja")
    user.wait_for_window(DIALOG)
    user.shot("candidates")
    user.key("Escape")
    user.wait_for_no_window(DIALOG)
    user.key("ctrl+End")
    kept = user.shot("cancelled")
    assert kept.same(hangul), f"Escape changed the text at {kept.difference(hangul)}"

    user.key("Hangul_Hanja")
    user.wait_for_window(DIALOG)
    # The last of the fourteen Hanja read so is the one of the country's name.
    user.key("End")
    user.shot("chosen")
    user.key("Return")
    user.wait_for_no_window(DIALOG)
    user.key("ctrl+End")
    hanja = user.shot("hanja")
    changed = hanja.difference(hangul)
    assert changed is not None, "the chosen Hanja does not show"
    # Only the last syllable changed: the first stays where it was.
    first = hangul.ink_bounds()
    assert changed[0] > first[0] + 8, f"the first syllable changed too: {changed}"

    user.save()
    text = text_of(user.saved_document())
    assert "대韓" in text, f"the saved page does not hold the Hanja: {text!r}"
