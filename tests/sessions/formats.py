"""Save As in the types of the dialog, and each file opened again: the native and Word files and the web page look as
the document did; the text file keeps the words and loses the bold."""

TYPES = ("tvd", "doc", "txt", "htm")


def look(user, name):
    user.key("ctrl+End")
    return user.shot(name)


def run(user):
    user.start_host()
    empty = look(user, "empty")
    user.type("Hello ")
    user.key("ctrl+b")
    user.type("bold")
    user.key("ctrl+b")
    user.type("\nSecond line")
    print_layout = look(user, "typed")
    for file_type in TYPES:
        user.save_as("saved", file_type)
    user.key("ctrl+alt+w")
    web_layout = look(user, "web-layout")
    user.key("alt+F4")
    user.wait_for_host_to_end()

    text = (user.files / "saved.txt").read_bytes().decode("utf-16")
    assert text == "\ufeffHello bold\r\nSecond line\r\n" or text == "Hello bold\r\nSecond line\r\n", repr(text)

    for file_type in TYPES:
        user.start_host(f"saved.{file_type}")
        reopened = look(user, f"reopened-{file_type}")
        if file_type == "htm":
            # A web page opens in the web layout.
            assert reopened.same(web_layout), f"the web page looks different at {reopened.difference(web_layout)}"
        elif file_type == "txt":
            first, second = print_layout.lines(print_layout.difference(empty))
            changed = reopened.difference(print_layout)
            assert changed is not None and changed[3] <= second[1], f"the text file is not plain: {changed}"
        else:
            assert reopened.same(print_layout), f"the .{file_type} file looks different at " + str(
                reopened.difference(print_layout))
        user.key("alt+F4")
        user.wait_for_host_to_end()
