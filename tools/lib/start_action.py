#!/usr/bin/env python3
"""Makes a copy of a medium's script start at a chosen action.

    start_action.py SCRIPT.ini ACTION_NAME

Used by tools/preview.sh and tools/preview-all.sh on their work copy of the
medium (never on the medium itself), so that a menu behind a question can
be previewed without the author editing anything. The menu program stays as
it ships: the copy of the script gets a section [PelmoraMain] with
FirstAction=ACTION_NAME appended at its end, and of two sections of one name
the program reads the last one.

The text is appended in the file's own encoding, as the program tells it
from the first bytes: UTF-16 little-endian with its mark, UTF-8 (with a mark,
or valid UTF-8 throughout), else the Windows code page 1252 of the six
languages. A NUL character ends the file for the program, so whatever
follows the first one is dropped before appending.

Exit codes: 0 done, 1 no action of that name in the script (names are exact
in letter case; the script is left as it was), 2 wrong arguments or a name
the file's encoding cannot hold.
"""

import re
import sys


def decode(raw):
    """(text, encoding, mark) of the script as the program reads it."""
    if raw.startswith(b"\xff\xfe"):
        return raw[2:].decode("utf-16-le", "surrogatepass"), "utf-16-le", b"\xff\xfe"
    if raw.startswith(b"\xef\xbb\xbf"):
        return raw[3:].decode("utf-8", "surrogateescape"), "utf-8", b"\xef\xbb\xbf"
    try:
        return raw.decode("utf-8"), "utf-8", b""
    except UnicodeDecodeError:
        # Latin-1 keeps every byte as it is; the appended name is encoded
        # in 1252 below.
        return raw.decode("latin-1"), "cp1252", b""


def main(args):
    if len(args) != 2 or not args[1] or any(c in args[1] for c in "\r\n\0"):
        print("usage: start_action.py SCRIPT.ini ACTION_NAME", file=sys.stderr)
        return 2
    path, name = args
    with open(path, "rb") as file:
        raw = file.read()
    text, encoding, mark = decode(raw)
    text = text.split("\0", 1)[0]

    # An action's name is the Name key of its section PelmoraAction_...
    # (blanks around names and values are dropped; the letter case of
    # section and key names does not matter, the value's does).
    names = set()
    in_action = False
    for line in re.split(r"\r\n|\r|\n", text):
        line = line.strip(" \t")
        header = re.fullmatch(r"\[(.*)\]", line)
        if header:
            in_action = header.group(1).strip(" \t").lower().startswith("pelmoraaction_")
        elif in_action and "=" in line:
            key, value = line.split("=", 1)
            if key.strip(" \t").lower() == "name":
                names.add(value.strip(" \t"))
    if name not in names:
        print(f"no action named {name} in {path} (action names are exact in letter case)", file=sys.stderr)
        return 1

    # A line break first, in case the last line has none.
    added = f"\r\n[PelmoraMain]\r\nFirstAction={name}\r\n"
    if encoding == "cp1252":
        try:
            tail = added.encode("cp1252")
        except UnicodeEncodeError:
            print(f"the action name {name} has characters the script's code page cannot hold", file=sys.stderr)
            return 2
        body = text.encode("latin-1")
    else:
        errors = "surrogatepass" if encoding == "utf-16-le" else "surrogateescape"
        body = text.encode(encoding, errors)
        tail = added.encode(encoding, errors)
    with open(path, "wb") as file:
        file.write(mark + body + tail)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
