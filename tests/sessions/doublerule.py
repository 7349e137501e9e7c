"""A paragraph ruled below by a double line shows both of its lines, also after typing in it and after it is saved."""

PAGE = (100, 102, 880, 702)  # the text area within the page's edges


def double_rules(user, name):
    found = user.shot(name).rules(PAGE, share=0.5)
    assert len(found) == 2, f"the double rule is not drawn as two lines: {found}"
    return found


def run(user):
    user.start_host("ruled.htm", content='<p style="border-bottom:1px double #000000">Ruled</p>')
    before = double_rules(user, "opened")
    user.key("ctrl+End")
    user.type(" once")
    assert double_rules(user, "typed") == before, "typing in the paragraph moved its rule"
    user.save()
    assert "double" in user.saved_document(), "the saved page lost the rule's style"
