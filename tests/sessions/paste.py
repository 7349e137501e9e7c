"""Paste from another program: a web page's piece and a plain text put on the display's clipboard by a program outside
the host arrive with Ctrl+V, the page's bold still bold."""

import re
import subprocess
import time

from usersession import SessionError

OFFERED_TIMEOUT = 10.0


class Clipboard:
    """Another program that owns the display's clipboard and offers one text in one type, until it is stopped."""

    def __init__(self, user, text, target):
        self.user = user
        self.process = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", target],
                                        env=user.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.process.stdin.write(text.encode("utf-8"))
        self.process.stdin.close()
        self.wait_until_offered(target)

    def wait_until_offered(self, target):
        deadline = time.monotonic() + OFFERED_TIMEOUT
        while time.monotonic() < deadline:
            offered = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], env=self.user.env,
                                     capture_output=True, text=True, timeout=10)
            if target in offered.stdout.split():
                return
            time.sleep(0.1)
        raise SessionError(f"the other program did not offer {target} on the clipboard")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


WORDS = "From the shop page today"
BOLD = "shop page"


def paste(user, text, target, name):
    clipboard = Clipboard(user, text, target)
    try:
        user.key("ctrl+v")
        return user.shot(name)
    finally:
        clipboard.stop()


def run(user):
    user.start_host()
    user.key("ctrl+alt+w")
    empty = user.shot("empty")
    text = paste(user, WORDS, "UTF8_STRING", "text")
    assert text.count_dark() > empty.count_dark() + 100, "the plain text did not arrive"
    user.key("Return")
    page = paste(user, f"<html><body><p>{WORDS.replace(BOLD, f'<b>{BOLD}</b>')}</p></body></html>", "text/html", "html")
    # The page's paragraph arrives whole, with its end: the caret stands on the next line.
    plain, marked, caret = page.lines()
    assert plain[0] == text.lines()[0][0], "the page's piece moved the plain text"
    assert caret[1] > marked[3], "the page's paragraph did not arrive with its end"
    # The same words, two of them bold, hold more ink than plain.
    inks = page.count_dark(marked), page.count_dark(plain)
    assert inks[0] > inks[1] * 1.05, f"the page's bold does not show: {inks[0]} dark pixels against {inks[1]}"

    user.save_as("pasted.htm")
    html = user.saved_document()
    spaced = r"(&nbsp;| )"
    bold = r"font-weight:bold[^>]*>" + spaced.join(BOLD.split()) + "<"
    assert re.search(bold, html), "the page's bold did not stay bold"
    texts = [re.sub(r"<[^>]*>", "", body).replace("&nbsp;", " ") for body in re.findall(r"<p[^>]*>(.*?)</p>", html)]
    assert texts[:2] == [WORDS, WORDS], f"the saved page holds {texts}"
