"""A web page's style changed through the Style dialog, as a person does it: the dialog opens on Normal, the style
that the format bar names for the page's paragraphs; its font made 20 pt by Modify and Font, then Apply. Apply gives
the style to the caret's paragraph only, so the second paragraph keeps its size; Undo and Redo take the change back
and give it again, and what was saved opens again the same."""

PAGE = "<html><body><p>First body line.</p><p>Second body line.</p></body></html>"
WHOLE = (0, 0, 1000, 760)
# The text of the page, inside its edges.
PAGE_TEXT = (150, 120, 850, 500)


def line_heights(picture):
    return [bottom - top for _, top, _, bottom in picture.lines(PAGE_TEXT)]


def open_style_dialog(user):
    user.key("ctrl+shift+s")
    user.wait_for_window("Style")


def run(user):
    user.start_host("head.htm", content=PAGE)
    user.key("ctrl+alt+p")
    before = user.shot("opened")
    plain = line_heights(before)
    assert len(plain) == 2, f"two lines of text are not shown: {plain}"

    # The dialog selects the caret paragraph's style; going to the list's first entry, Normal, changes nothing.
    open_style_dialog(user)
    chosen = user.shot("style-dialog")
    user.key("alt+s", "Home")
    normal = user.shot("style-normal")
    assert normal.same(chosen, WHOLE), "the Style dialog opens on another style than Normal"

    user.key("alt+m")
    user.wait_for_window("Modify Style")
    user.key("alt+f")
    user.wait_for_window("Font")
    user.key("Tab")
    user.type("20")
    user.key("Return")
    user.wait_for_no_window("Font")
    user.key("Return")
    user.wait_for_no_window("Modify Style")
    user.shot("style-modified")
    user.key("alt+a")
    user.wait_for_no_window("Style")
    applied = user.shot("style-applied")
    heights = line_heights(applied)
    assert len(heights) == 2 and heights[0] > plain[0] * 3 // 2, f"the first paragraph did not grow: {heights}"
    assert heights[1] == plain[1], f"the second paragraph changed size: {plain} -> {heights}"

    # Undo and Redo select the paragraph they changed; Ctrl+Home takes the highlight away before the lines are measured.
    user.key("ctrl+z", "ctrl+Home")
    undone = user.shot("undo")
    assert line_heights(undone) == plain, f"Undo leaves {line_heights(undone)}, not {plain}"
    user.key("ctrl+y", "ctrl+Home")
    redone = user.shot("redo")
    assert line_heights(redone) == heights, f"Redo gives {line_heights(redone)}, not {heights}"

    user.save()
    paragraphs = {text: line for line in user.saved_document().splitlines()
                  for text in ("First body line.", "Second body line.") if text in line}
    assert "font-size:20pt" in paragraphs.get("First body line.", ""), f"the first paragraph is saved as {paragraphs}"
    assert "font-size:10pt" in paragraphs.get("Second body line.", ""), f"the second paragraph is saved as {paragraphs}"

    user.key("alt+F4")
    user.wait_for_host_to_end(timeout=20)
    user.start_host("head.htm")
    user.key("ctrl+alt+p")
    reopened = user.shot("reopened")
    assert line_heights(reopened) == heights, f"opened again the lines are {line_heights(reopened)}, not {heights}"
