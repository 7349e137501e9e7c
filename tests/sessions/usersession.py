"""The editor used by hand: the host program on a display of its own, driven by real key and mouse input.

A user session starts its own virtual display and its own copy of the checkout's Wine prefix, so that no other test
takes its keys or its focus. It keeps a picture of each step in build/win64/sessions/NAME/, and the documents that it
opens and saves in build/win64/sessions/NAME/files/.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageChops, ImageGrab

ROOT = Path(__file__).resolve().parents[2]
BIN = ROOT / "build" / "win64" / "bin"
SHARED_PREFIX = ROOT / "build" / "wine" / "prefix"
OUTPUT = ROOT / "build" / "win64" / "sessions"
MENUS = ROOT / "src" / "resources" / "Menus.rc"

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver64")
SCREEN = "1280x1024x24"
HOST_TITLE = "Skrivo2"

# Waits are polls with these limits; none is the only thing that keeps a step in order.
WINDOW_TIMEOUT = 60.0
SETTLE_TIMEOUT = 15.0
FILE_TIMEOUT = 30.0
POLL = 0.1
# Two pictures this far apart that are the same show a window that has done what it was asked.
SETTLE_INTERVAL = 0.25
KEY_DELAY_MS = 30

# What the copy of the prefix changes for a display without a window manager: the host's window draws its own frame
# and takes the focus itself, and the caret does not blink, so that two pictures of a still window are the same.
SESSION_SETTINGS = r"""
[Software\\Wine\\X11 Driver] 1700000000
"Managed"="N"

[Software\\Wine\\AppDefaults\\Skrivo2Host.exe\\X11 Driver] 1700000000
"Managed"="N"

[Control Panel\\Desktop] 1700000000
"CursorBlinkRate"="-1"
"""

# Folders of the prefix that nothing writes to while a program runs; the copy shares their files.
SHARED_FOLDERS = ("drive_c/windows/system32", "drive_c/windows/syswow64", "drive_c/windows/winsxs")

# Places in the host's window (1000 x 760 at its start) that a person clicks, in window coordinates.
TOOLBAR = {
    "bold": (285, 84),
    "italic": (308, 84),
    "underline": (331, 84),
    "align left": (404, 84),
    "align center": (427, 84),
    "align right": (450, 84),
    "justify": (474, 84),
    "bullets": (556, 84),
    "numbering": (590, 84),
    "undo": (273, 57),
    "redo": (296, 57),
}
# The types of the Save As dialog, in the order of its list.
SAVE_TYPES = ("tvd", "htm", "hwp", "doc", "txt")
# The text area, between the toolbars and the drawing bar, left of the scroll bar.
TEXT_AREA = (6, 102, 976, 706)
# The status bar's cells.
STATUS_BAR = (0, 740, 1000, 756)


class SessionError(AssertionError):
    pass


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Picture:
    """A picture of the screen, read in the coordinates of the host's window."""

    def __init__(self, image, origin):
        self.image = image
        self.origin = origin

    def _box(self, box):
        x, y = self.origin
        left, top, right, bottom = box
        return (left + x, top + y, right + x, bottom + y)

    def crop(self, box):
        return self.image.crop(self._box(box))

    def pixel(self, x, y):
        return self.image.getpixel((x + self.origin[0], y + self.origin[1]))

    def count(self, box, matches):
        return sum(1 for colour in self.crop(box).getdata() if matches(colour))

    def count_dark(self, box=TEXT_AREA):
        """Pixels of ink: all three channels below half."""
        return self.count(box, lambda c: max(c[:3]) < 128)

    def count_colour(self, box, colour, tolerance=40):
        return self.count(box, lambda c: all(abs(a - b) <= tolerance for a, b in zip(c[:3], colour)))

    def difference(self, other, box=TEXT_AREA):
        """The bounds of what differs from another picture in the box, in window coordinates; None when nothing."""
        bounds = ImageChops.difference(self.crop(box), other.crop(box)).getbbox()
        if bounds is None:
            return None
        return (bounds[0] + box[0], bounds[1] + box[1], bounds[2] + box[0], bounds[3] + box[1])

    def same(self, other, box=TEXT_AREA):
        return self.difference(other, box) is None

    def lines(self, box=TEXT_AREA, darkness=100):
        """The bands of rows that hold ink, from the top: (left, top, right, bottom) in window coordinates. The caret
        is ink too; grey marks such as the paragraph ends are not."""
        image = self.crop(box).convert("L")
        width, height = image.size
        pixels = image.load()
        bands = []
        for y in range(height):
            inked = [x for x in range(width) if pixels[x, y] < darkness]
            if not inked:
                continue
            left, right = inked[0], inked[-1] + 1
            if bands and bands[-1][3] == y:
                band = bands[-1]
                bands[-1] = [min(band[0], left), band[1], max(band[2], right), y + 1]
            else:
                bands.append([left, y, right, y + 1])
        return [(l + box[0], t + box[1], r + box[0], b + box[1]) for l, t, r, b in bands]

    def rules(self, box=TEXT_AREA, across=False, share=0.9):
        """Straight dark lines that cross at least the given share of the box: the y of each horizontal one, or with
        across=True the x of each vertical one, in window coordinates; a line two pixels thick counts once."""
        image = self.crop(box).convert("L")
        if across:
            image = image.transpose(Image.Transpose.TRANSPOSE)
        width, height = image.size
        pixels = image.load()
        found = []
        for y in range(height):
            if sum(1 for x in range(width) if pixels[x, y] < 128) >= share * width:
                if not found or found[-1][1] != y:
                    found.append([y, y + 1])
                else:
                    found[-1][1] = y + 1
        offset = box[0] if across else box[1]
        return [start + offset for start, _ in found]

    def ink_bounds(self, box=TEXT_AREA):
        """The bounds of the dark pixels in the box, in window coordinates; None when there are none."""
        mask = self.crop(box).convert("L").point(lambda v: 255 if v < 128 else 0)
        bounds = mask.getbbox()
        if bounds is None:
            return None
        return (bounds[0] + box[0], bounds[1] + box[1], bounds[2] + box[0], bounds[3] + box[1])


def _menu_tree():
    """The editor's menus from their resource script: nested lists of (label, children)."""
    text = MENUS.read_text(encoding="utf-8")
    start = text.index("IDR_MAIN_MENU MENU")
    root = []
    stack = [root]
    for line in text[start:].splitlines():
        line = line.strip()
        label = re.match(r'(POPUP|MENUITEM)\s+(?:T\()?"((?:[^"\\]|\\.)*)"', line)
        if label:
            entry = (label.group(2).split("\\t")[0], [])
            stack[-1].append(entry)
            if label.group(1) == "POPUP":
                stack.append(entry[1])
        elif line == "MENUITEM SEPARATOR":
            stack[-1].append(("", []))
        elif line == "END":
            stack.pop()
            if len(stack) == 1:
                break
    # The one popup of the resource holds the menus of the bar.
    return root[0][1]


def _plain(label):
    return re.sub(r"\(&.\)$", "", label).replace("&", "").rstrip(".").strip().lower()


def _mnemonic(label):
    found = re.search(r"&(.)", label)
    return found.group(1).lower() if found else None


def _bar_labels():
    """The menu bar's own labels, whose underlined letters may differ from those of the menus' titles."""
    text = MENUS.read_text(encoding="utf-8")
    return {_plain(label): label for label in re.findall(r'ID_MENU_\w+\s+T\("([^"]*)"', text)}


def menu_keys(*path):
    """The keys that a person presses to choose a menu item: Alt and the letters that the labels underline, or the
    arrow keys where two items of a menu share a letter."""
    keys = []
    items = _menu_tree()
    for depth, wanted in enumerate(path):
        matches = [i for i, (label, _) in enumerate(items) if label and _plain(label) == _plain(wanted)]
        if not matches:
            raise SessionError(f"There is no menu item {wanted!r} in {' > '.join(path[:depth]) or 'the menu bar'}")
        label, children = items[matches[0]]
        if depth == 0:
            label = _bar_labels().get(_plain(label), label)
        letter = _mnemonic(label)
        if letter is None:
            raise SessionError(f"The menu item {wanted!r} has no underlined letter")
        if depth == 0:
            keys.append(f"alt+{letter}")
        elif sum(1 for other, _ in items if other and _mnemonic(other) == letter) == 1:
            keys.append(letter)
        else:
            # A menu dropped from the bar has no item selected, and Down goes to the first; a submenu opened by a key
            # starts on its first. Down goes on over all but the separators.
            position = sum(1 for other, _ in items[: matches[0] + 1] if other)
            keys.extend(["Down"] * (position if depth == 1 else position - 1))
            keys.append("Return")
        items = children
    return keys


class UserSession:
    """One person at the editor. Use it as a context manager; it stops everything that it started."""

    def __init__(self, name):
        self.name = name
        self.folder = OUTPUT / name
        shutil.rmtree(self.folder, ignore_errors=True)
        self.files = self.folder / "files"
        self.files.mkdir(parents=True)
        self.step = 0
        self.document = None
        self.window = None
        self.origin = (0, 0)
        self._display_process = None
        self._prefix = None
        self._host = None
        self._host_starts = 0
        self.timings = {}

    # Starting and stopping

    def __enter__(self):
        started = time.monotonic()
        self._start_display()
        self._copy_prefix()
        self._register_control()
        self.timings["start-up"] = time.monotonic() - started
        return self

    def __exit__(self, *exception):
        self.stop()
        return False

    def stop(self):
        if self._prefix:
            self._stop_server()
        if self._host:
            try:
                self._host.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._host.kill()
            self._host = None
        if self._display_process:
            self._display_process.terminate()
            self._display_process.wait(timeout=10)
            self._display_process = None
        if self._prefix:
            shutil.rmtree(self._prefix, ignore_errors=True)
            self._prefix = None

    def _start_display(self):
        read, write = os.pipe()
        self._display_process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-dpi", "96", "-nolisten", "tcp"],
            pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(self.folder / "display.log", "w"))
        os.close(write)
        with os.fdopen(read) as chosen:
            number = chosen.readline().strip()
        if not number:
            raise SessionError("The virtual display did not start; see display.log")
        self.display = ":" + number

    def _copy_prefix(self):
        if not (SHARED_PREFIX / "system.reg").exists():
            raise SessionError("The checkout has no Wine prefix yet: run ./dev test sessions")
        self._prefix = Path(tempfile.mkdtemp(prefix="skrivo2-session-"))
        for entry in SHARED_PREFIX.iterdir():
            # The shared server's own file stays with it.
            if entry.name != "wineserver":
                subprocess.run(["cp", "-a", "--reflink=auto", str(entry), str(self._prefix)], check=True)
        for folder in SHARED_FOLDERS:
            if (SHARED_PREFIX / folder).exists():
                shutil.rmtree(self._prefix / folder)
                subprocess.run(["cp", "-al", str(SHARED_PREFIX / folder), str((self._prefix / folder).parent)],
                               check=True)
        with open(self._prefix / "user.reg", "a", encoding="utf-8") as registry:
            registry.write(SESSION_SETTINGS)
        self.env = dict(os.environ, WINEPREFIX=str(self._prefix), WINESERVER=WINESERVER, DISPLAY=self.display,
                        WINEDEBUG="-all", LC_ALL="C.UTF-8",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d")
        self.env.pop("XAUTHORITY", None)

    def _register_control(self):
        """Registers the control in the session's fresh prefix. Once in some hundred sessions, on a busy machine, this
        first program of the prefix ends at once with 1; the prefix's server is then stopped and the registration tried
        again. What Wine said each time is kept in the session's wine.log."""
        attempts = 3
        for attempt in range(1, attempts + 1):
            result = self._run_wine("regsvr32", "/s", windows_path(BIN / "Skrivo2.ocx"))
            if result == 0:
                return
            print(f"[  NOTE    ] {self.name}: registering the control ended with {result} (attempt {attempt} of "
                  f"{attempts}; see build/win64/sessions/{self.name}/wine.log)", flush=True)
            self._stop_server()
        raise SessionError(f"regsvr32 ended with {result} {attempts} times; see wine.log:\n{self._wine_log_tail()}")

    def _run_wine(self, *arguments):
        """Runs a Wine program to its end and gives its exit code; its output goes to the session's wine.log."""
        with open(self.folder / "wine.log", "a", encoding="utf-8") as log:
            log.write(f"--- {' '.join(arguments)}\n")
            log.flush()
            env = dict(self.env, WINEDEBUG="err+all,fixme-all")
            result = subprocess.run([WINE, *arguments], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    timeout=120)
            log.write(f"--- ended with {result.returncode}\n")
        return result.returncode

    def _wine_log_tail(self, lines=30):
        text = (self.folder / "wine.log").read_text(encoding="utf-8", errors="replace")
        return "\n".join(text.splitlines()[-lines:])

    def _stop_server(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=30)

    # The host

    def start_host(self, file=None, content=None):
        """Opens the host with a document of the session's folder; content, when given, is written to it first."""
        started = time.monotonic()
        arguments = [WINE, str(BIN / "Skrivo2Host.exe")]
        if file is not None:
            self.document = self.files / file
            if content is not None:
                self.document.write_bytes(content if isinstance(content, bytes) else content.encode("utf-8"))
            arguments.append(windows_path(self.document))
        # Each start appends to host.log what Wine said of its errors, under a line of its own, so that a host that
        # ends before its window, or never shows one, is reported with its exit code and what Wine said of it.
        self._host_starts += 1
        with open(self.folder / "host.log", "a", encoding="utf-8") as log:
            log.write(f"--- start {self._host_starts}: {' '.join(arguments[1:])}\n")
            log.flush()
            env = dict(self.env, WINEDEBUG="err+all,fixme-all")
            self._host = subprocess.Popen(arguments, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                          start_new_session=True)
        self.window = self.wait_for_window(HOST_TITLE)
        self.origin = self.window_position(self.window)
        self.settle()
        self.timings["host"] = time.monotonic() - started
        return self.window

    def _host_report(self, lines=20):
        """The host's exit code, or that it still runs, and the last lines that Wine wrote to host.log for it."""
        code = self._host.poll()
        if code is None:
            # A host that could not start the editor says so in a message box of its own.
            state = f"the host still runs, with the windows {self.window_titles()}"
        elif code < 0:
            state = f"the host was ended by signal {-code}"
        else:
            state = f"the host ended with {code}"
        text = (self.folder / "host.log").read_text(encoding="utf-8", errors="replace")
        start = text.rfind("\n--- start ")
        tail = text[start + 1:].splitlines()[-lines:] if start >= 0 else text.splitlines()[-lines:]
        return f"{state}; host.log:\n" + "\n".join(tail)

    def host_running(self):
        return self._host is not None and self._host.poll() is None

    def wait_for_host_to_end(self, timeout=WINDOW_TIMEOUT):
        try:
            return self._host.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SessionError("The host did not end") from None

    # Windows of the display

    def _xdotool(self, *arguments, check=True):
        result = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise SessionError(f"xdotool {' '.join(arguments)}: {result.stderr.strip()}")
        return result.stdout

    def windows(self, title):
        """The visible windows whose whole title is the given one (a regular expression)."""
        found = self._xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
        return [line for line in found.split() if line]

    def wait_for_window(self, title, timeout=WINDOW_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(title)
            if found:
                return found[0]
            if self._host is not None and self._host.poll() is not None:
                raise SessionError(f"The host ended before a window {title!r} appeared; {self._host_report()}")
            time.sleep(POLL)
        self.shot("no-" + re.sub(r"\W+", "-", title).strip("-").lower())
        report = f"; {self._host_report()}" if self._host is not None else ""
        raise SessionError(f"No window {title!r} appeared in {timeout:.0f} s{report}")

    def wait_for_no_window(self, title, timeout=WINDOW_TIMEOUT):
        deadline = time.monotonic() + timeout
        while self.windows(title):
            if time.monotonic() > deadline:
                raise SessionError(f"The window {title!r} is still there after {timeout:.0f} s")
            time.sleep(POLL)

    def window_position(self, window):
        geometry = dict(line.split("=", 1) for line in self._xdotool("getwindowgeometry", "--shell", window).split())
        return int(geometry["X"]), int(geometry["Y"])

    def window_titles(self):
        found = self._xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
        return [self._xdotool("getwindowname", window, check=False).strip() for window in found]

    # Input, as a person gives it

    def type(self, text):
        self._xdotool("type", "--delay", str(KEY_DELAY_MS), "--", text)
        self.settle()

    def key(self, *keys):
        """Presses keys one after another, in xdotool's names: "ctrl+b", "Return", "Tab", "shift+Home"."""
        self._xdotool("key", "--delay", str(KEY_DELAY_MS), "--", *keys)
        self.settle()

    def menu(self, *path):
        """Chooses a menu item by its underlined letters: menu("File", "Save As")."""
        for key in menu_keys(*path):
            self._xdotool("key", "--", key)
            self.settle()

    def _screen_point(self, x, y):
        return str(x + self.origin[0]), str(y + self.origin[1])

    def click(self, x, y, button=1, count=1):
        """Clicks at a point of the host's window."""
        self._xdotool("mousemove", "--sync", *self._screen_point(x, y))
        self._xdotool("click", "--repeat", str(count), str(button))
        self.move_mouse_away()

    def click_in(self, title, x, y, button=1):
        """Clicks at a point of another window, such as a dialog, in that window's coordinates."""
        window = self.wait_for_window(title)
        left, top = self.window_position(window)
        self.click(x + left - self.origin[0], y + top - self.origin[1], button)

    def click_button(self, name):
        """Clicks a toolbar button by its name in TOOLBAR."""
        self.click(*TOOLBAR[name])

    def drag(self, start, end):
        self._xdotool("mousemove", "--sync", *self._screen_point(*start))
        self._xdotool("mousedown", "1")
        self._xdotool("mousemove", "--sync", *self._screen_point(*end))
        self._xdotool("mouseup", "1")
        self.move_mouse_away()

    def hover(self, x, y):
        """Rests the pointer on a point of the host's window, as a hand does to open a submenu."""
        self._xdotool("mousemove", "--sync", *self._screen_point(x, y))
        self.settle()

    def move_mouse_away(self):
        """Moves the pointer off the window, as a hand does after a click, so that no tooltip comes up later."""
        self._xdotool("mousemove", "--sync", "0", "0")
        self.settle()

    # Pictures

    def grab(self):
        return Picture(ImageGrab.grab(xdisplay=self.display), self.origin)

    def settle(self, timeout=SETTLE_TIMEOUT):
        """Waits until the screen stops changing, and returns its picture."""
        deadline = time.monotonic() + timeout
        previous = self.grab()
        while True:
            time.sleep(SETTLE_INTERVAL)
            current = self.grab()
            if ImageChops.difference(previous.image, current.image).getbbox() is None:
                return current
            if time.monotonic() > deadline:
                return current
            previous = current

    def shot(self, name):
        """Saves a picture of the settled screen as NN-name.png in the session's folder, and returns it."""
        picture = self.settle()
        self.step += 1
        picture.image.save(self.folder / f"{self.step:02d}-{name}.png")
        return picture

    def wait_for_picture(self, condition, what, timeout=SETTLE_TIMEOUT):
        """Waits until the screen shows what condition(picture) looks for."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.settle()
            if condition(picture):
                return picture
            if time.monotonic() > deadline:
                self.shot("not-" + re.sub(r"\W+", "-", what).strip("-").lower())
                raise SessionError(f"The screen did not show {what} in {timeout:.0f} s")
            time.sleep(POLL)

    # Files

    def wait_for_file(self, path, newer_than=None, timeout=FILE_TIMEOUT):
        """Waits until a file exists (and was written after the given time), and no longer grows."""
        path = Path(path)
        deadline = time.monotonic() + timeout
        last = None
        while True:
            if path.exists():
                status = path.stat()
                now = (status.st_size, status.st_mtime_ns)
                if (newer_than is None or status.st_mtime_ns > newer_than) and now == last:
                    return path
                last = now
            if time.monotonic() > deadline:
                raise SessionError(f"{path.name} was not written in {timeout:.0f} s")
            time.sleep(SETTLE_INTERVAL)

    def modified_time(self, path=None):
        path = Path(path or self.document)
        return path.stat().st_mtime_ns if path.exists() else 0

    def save(self):
        """Ctrl+S, and waits until the document that the host opened is written again."""
        before = self.modified_time()
        self.key("ctrl+s")
        self.wait_for_file(self.document, newer_than=before)

    def save_as(self, name, file_type=None):
        """File > Save As: picks the type when given (an extension of SAVE_TYPES), types the name, then Return. The
        name may leave out the extension, which the type then gives."""
        self.menu("File", "Save As")
        self.wait_for_window("Save As")
        if file_type is not None:
            # The list of types is closed; the arrow keys go from one type to the next, as a person sees in the box.
            self.key("alt+t", "Home", *["Down"] * SAVE_TYPES.index(file_type))
        target = self.files / (name if file_type is None or "." in name else f"{name}.{file_type}")
        before = self.modified_time(target)
        self.key("alt+n", "End", "shift+Home")
        self.type(windows_path(self.files / name))
        self.key("Return")
        self.wait_for_no_window("Save As")
        self.document = target
        return self.wait_for_file(target, newer_than=before)

    def saved_document(self, encoding="utf-8"):
        """The text of the document that the host last saved."""
        return self.document.read_bytes().decode(encoding, errors="replace")
