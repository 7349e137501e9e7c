"""Closing the window with changes: Alt+F4 asks whether to save them, Cancel keeps the window, and Yes saves them."""

QUESTION = "Skrivo2.*"


def run(user):
    user.start_host("note.htm", content="<p>Kept</p>")
    user.key("ctrl+End")
    user.type(" and more")
    user.key("alt+F4")
    # The question comes in a message box over the window.
    user.wait_for_picture(lambda picture: len(user.windows(QUESTION)) > 1 or not user.host_running(), "a question")
    user.shot("question")
    assert user.host_running(), "the window closed without asking"
    user.key("Escape")
    user.wait_for_picture(lambda picture: len(user.windows(QUESTION)) == 1, "the window without the question")
    assert user.host_running(), "Cancel closed the window"

    before = user.modified_time()
    user.key("alt+F4")
    user.wait_for_picture(lambda picture: len(user.windows(QUESTION)) > 1, "the question again")
    user.key("y")
    user.wait_for_host_to_end()
    user.wait_for_file(user.document, newer_than=before)
    assert "Kept and more" in user.saved_document().replace("&nbsp;", " ")
