"""Runs user sessions: run.py [NAME...] runs the named ones, or all; a name may hold * and ?.

Each session is a module of this folder with a function run(user). A session whose module sets KNOWN_FAULT shows a
fault that is not mended yet: it passes when the session fails, and fails when the session passes, so that whoever
mends the fault takes the mark away with the mend.
"""

import fnmatch
import importlib
import sys
import time
import traceback
from pathlib import Path

sys.dont_write_bytecode = True
FOLDER = Path(__file__).resolve().parent
sys.path.insert(0, str(FOLDER))

from usersession import UserSession  # noqa: E402

LIBRARY = {"usersession", "run"}


def all_sessions():
    return sorted(path.stem for path in FOLDER.glob("*.py") if path.stem not in LIBRARY)


def run_session(name):
    module = importlib.import_module(name)
    known_fault = getattr(module, "KNOWN_FAULT", None)
    started = time.monotonic()
    failure = None
    timings = ""
    try:
        with UserSession(name) as user:
            try:
                module.run(user)
            except BaseException:
                user.shot("failed")
                raise
            finally:
                timings = ", ".join(f"{step} {seconds:.1f} s" for step, seconds in user.timings.items())
    except Exception as error:
        failure = error
        details = traceback.format_exc()
    elapsed = time.monotonic() - started
    pictures = f"pictures in build/win64/sessions/{name}/"
    if failure is None and known_fault is None:
        print(f"[  PASSED  ] {name} ({elapsed:.0f} s; {timings})")
        return True
    if failure is not None and known_fault is not None:
        print(f"[  KNOWN   ] {name}: {known_fault} ({failure}; {pictures})")
        return True
    if failure is None:
        print(f"[  FAILED  ] {name}: the known fault is mended, take KNOWN_FAULT out of {name}.py")
        return False
    print(details, end="")
    print(f"[  FAILED  ] {name}: {failure} ({pictures})")
    return False


def main(patterns):
    names = all_sessions()
    chosen = [n for n in names if not patterns or any(fnmatch.fnmatchcase(n, p) for p in patterns)]
    if not chosen:
        print(f"No user session is called {' or '.join(patterns)}; there are: {', '.join(names)}")
        return 1
    results = [run_session(name) for name in chosen]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
