"""Work saved as a Word file and opened again looks as it did: a bulleted list, its bullets as large, as far from
their text, also once the list was made larger; a character of a symbol face among the text; the text of a table's
cells."""

FONT_NAME = (150, 84)


def look(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def round_trip(user, name, before):
    """Saves the document as a Word file, opens it again and compares what the two show."""
    user.save_as(name, "doc")
    user.key("alt+F4")
    user.wait_for_host_to_end()
    user.start_host(name + ".doc")
    reopened = look(user, name + "-reopened")
    assert reopened.same(before), f"the reopened {name} looks different at {reopened.difference(before)}"
    user.key("alt+F4")
    user.wait_for_host_to_end()


def run(user):
    user.start_host()
    user.menu("Format", "Bullets", "Insert")
    user.type("Apples\nPears")
    round_trip(user, "list", look(user, "bulleted"))

    user.start_host()
    user.menu("Format", "Bullets", "Insert")
    user.type("Apples\nPears")
    bulleted = look(user, "bulleted-again")
    user.key("ctrl+a")
    for _ in range(4):
        user.key("ctrl+shift+period")
    enlarged = look(user, "enlarged")
    assert not enlarged.same(bulleted), "the list did not grow"
    round_trip(user, "enlarged", enlarged)

    user.start_host()
    user.type("Smile ")
    user.click(*FONT_NAME)
    user.type("Wingdings")
    user.key("Return")
    user.type("lnu")
    symbol = look(user, "symbol")
    round_trip(user, "symbol", symbol)

    user.start_host()
    user.menu("Table", "Insert Table")
    user.wait_for_window("Insert Table")
    user.key("alt+r")
    user.type("2")
    user.key("alt+c")
    user.type("2")
    user.key("Return")
    user.wait_for_no_window("Insert Table")
    user.type("Name\tAge\tAnn\t41")
    round_trip(user, "table", look(user, "table"))
