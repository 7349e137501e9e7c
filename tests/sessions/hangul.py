"""The Korean/English switch: words typed on the Latin keys of a Korean keyboard turn into Hangul by F2 and by
Edit > Change Korean/English; the saved page holds the Hangul, and opened again it looks as the converted words did."""

import re


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    user.type("gksrmf")
    latin = user.shot("typed-latin")
    user.key("F2")
    korean = user.shot("f2")
    changed = korean.difference(latin)
    assert changed is not None, "F2 did not change the word"
    # Two syllables of 10 points are narrower than the six Latin letters that they were typed with.
    assert korean.ink_bounds()[2] < latin.ink_bounds()[2] - 5, "the word did not turn into two syllables"

    user.type(" dkssud")
    typed = user.shot("typed-more-latin")
    user.menu("Edit", "Change Korean/English")
    converted = user.shot("menu")
    second = converted.difference(typed)
    assert second is not None, "Change Korean/English did not change the word"
    # The caret stood right after the first word when F2 had converted it.
    assert second[0] >= korean.ink_bounds()[2] - 2, "Change Korean/English also changed the word converted before"

    user.save_as("hangul.htm")
    text = re.sub(r"<[^>]*>", "", user.saved_document()).replace("&nbsp;", " ")
    assert "한글 안녕" in text, f"the saved page does not hold the Hangul: {text!r}"
    assert not re.search("gksrmf|dkssud", text), "the saved page still holds the Latin letters"

    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host("hangul.htm")
    user.key("ctrl+End")
    reopened = user.shot("reopened")
    assert reopened.same(converted), f"the reopened page looks different at {reopened.difference(converted)}"
