"""Up out of a table keeps the caret's column: from the end of a right-hand cell, Up onto a short line stops at its
end, and Up again goes on to the long line above in the column it started from."""

import re

LONG = "The first line of this letter runs on for a good many words across the page"
PAGE = (
    f"<html><body><p>{LONG}</p><p>Hi</p>"
    "<table border=1 width=500><tr><td>left</td><td>right cell at the far side</td></tr></table>"
    "<p>After</p></body></html>"
)


def run(user):
    user.start_host("column.htm", content=PAGE)
    user.key("ctrl+Home", "Down", "Down", "Tab", "End")
    start = user.shot("end-of-right-cell")
    user.key("Up")
    short = user.shot("up-onto-short-line")
    assert not short.same(start), "Up did not leave the table"
    user.key("Up")
    user.type("L")
    user.shot("up-again-typed")
    user.save()
    words = "".join(re.findall(r">([^<>]*)<", user.saved_document()))
    assert "L" not in LONG and "HiL" not in words
    first = words[words.index("The first") : words.index("the page") + len("the page") + 1]
    # The letter lands in the column of the cell's end, far past where the short line ends.
    assert "L" in first and first.index("L") > 30, f"the second Up lost the column: {first!r}"
