"""A bulleted list saved as a Word file and opened again looks as it did: the same bullets, as large, as far from
their text."""


def look(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def run(user):
    user.start_host()
    user.menu("Format", "Bullets", "Insert")
    user.type("Apples\nPears")
    before = look(user, "bulleted")
    user.save_as("list", "doc")
    user.key("alt+F4")
    user.wait_for_host_to_end()

    user.start_host("list.doc")
    reopened = look(user, "reopened")
    assert reopened.same(before), f"the reopened list looks different at {reopened.difference(before)}"
