#!/usr/bin/env python3
"""make-medium's line about the checker's findings, against a stand-in
checker that reports as many warnings as each row asks: the count and its
word agree ("1 finding", "2 findings"), and errors stop it."""

import contextlib
import io
import os
import stat
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))
import make_medium  # noqa: E402

# The stand-in: "--print script MEDIUM" names MEDIUM/Pelmora.ini; a check
# prints WARNINGS warnings (and a note, which is no finding to count) and
# exits as the checker does.
STAND_IN = """#!/bin/sh
if [ "$1" = --print ]; then echo "$3/Pelmora.ini"; exit 0; fi
i=0
while [ $i -lt {warnings} ]; do echo "$1:$((i + 2)): warning: w [unknown-key]"; i=$((i + 1)); done
echo "$1:1: note: n [unicode-file]"
exit {code}
"""

ROWS = [
    ("no warning: clean", 0, 0, "make-medium: checked Pelmora.ini: clean"),
    ("one warning: singular", 1, 1, "make-medium: checked Pelmora.ini: warnings only (1 finding)"),
    ("two warnings: plural", 2, 1, "make-medium: checked Pelmora.ini: warnings only (2 findings)"),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        medium = os.path.realpath(work)
        checker = os.path.join(medium, "checker.sh")
        for what, warnings, code, expected in ROWS:
            with open(checker, "w") as out:
                out.write(STAND_IN.format(warnings=warnings, code=code))
            os.chmod(checker, stat.S_IRWXU)
            shown = io.StringIO()
            with contextlib.redirect_stdout(shown):
                make_medium.check_script(checker, medium)
            first = shown.getvalue().splitlines()[0]
            if first != expected:
                print(f"FAIL: {what}: expected {expected!r}, actual {first!r}")
                failures += 1
        with open(checker, "w") as out:
            out.write(STAND_IN.format(warnings=0, code=2))
        try:
            with contextlib.redirect_stdout(io.StringIO()):
                make_medium.check_script(checker, medium)
            print("FAIL: an error did not stop it")
            failures += 1
        except make_medium.Failure:
            pass
    print(f"{len(ROWS) + 1 - failures} of {len(ROWS) + 1} passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
