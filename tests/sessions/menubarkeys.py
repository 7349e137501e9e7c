"""The menu bar from the keyboard alone, as a person who does not reach for the mouse uses it: Alt pressed and let go
selects the first title, Down opens its menu and Escape leaves it; F10 does the same. Neither opens the host window's
own menu, moves the caret or types into the text, and the text takes the keys again afterwards."""

# The editor's menu bar, and everything of the window below it.
BAR = (0, 20, 700, 42)
BELOW_BAR = (0, 44, 1000, 760)
# The left end of a selected title's shading.
SELECTED = (0xFA, 0xEF, 0xDB)
SELECTED_AREA = 40


def run(user):
    user.start_host("keys.htm", content="<p>First line.</p><p>Second line.</p>")
    before = user.shot("opened")
    user.key("alt+f")
    file_menu = user.shot("file-menu")
    user.key("Escape")
    assert user.shot("file-menu-closed").same(before, box=(0, 0, 1000, 760)), "Escape leaves the File menu open"
    assert before.count_colour(BAR, SELECTED, tolerance=12) < SELECTED_AREA, "a title is selected before any key"
    for key in ("alt", "F10"):
        user.key(key)
        selected = user.shot(f"{key}-selected")
        assert selected.count_colour(BAR, SELECTED, tolerance=12) >= SELECTED_AREA, f"{key} selects no menu title"
        changed = selected.difference(before, box=BELOW_BAR)
        assert changed is None, f"{key} changed the window below the menu bar at {changed}"

        user.key("Down")
        opened = user.shot(f"{key}-down")
        assert opened.difference(before, box=BELOW_BAR) is not None, f"Down after {key} opens no menu"
        assert opened.same(file_menu, box=(0, 0, 1000, 760)), f"Down after {key} shows other than the File menu"

        user.key("Escape")
        closed = user.shot(f"{key}-escape")
        assert closed.same(before, box=(0, 0, 1000, 760)), f"Escape after {key} leaves {closed.difference(before)}"

    user.type("Z")
    typed = user.shot("typed")
    assert not typed.same(before), "the text takes no keys after the menu bar was left"
    user.save()
    assert "ZFirst line." in user.saved_document(), "the letter typed after the menu bar is not at the caret"
