"""What every server of the tests shares: the report file, whose first line is the port. The server ends when the
test deletes the file, or after ten minutes."""
import os
import sys
import threading
import time

_path = sys.argv[1]
_report = open(_path, "a", buffering=1, encoding="utf-8")
_lock = threading.Lock()


def report(*words):
    with _lock:
        _report.write(" ".join(str(word) for word in words) + "\n")


def arguments():
    return sys.argv[2:]


def _watch():
    started = time.monotonic()
    while os.path.exists(_path) and time.monotonic() - started < 600:
        time.sleep(0.2)
    os._exit(0)


threading.Thread(target=_watch, daemon=True).start()
