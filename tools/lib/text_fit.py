#!/usr/bin/env python3
"""Turns the measures of the menu program's texts (tests/preview/TextFit.cpp,
one file per action and language) into findings in the checker's form, so
that an editor jumps to the line that holds the text:

  Pelmora.ini:LINE: warning: [French] text "CapSync" is 23 px wider than
  the button of group "Sync" [text-cut-off]

  text_fit.py SCRIPT SHOWN_PATH MEASURES...

SCRIPT is the medium's script, SHOWN_PATH the name the findings give it
(the path the author named the medium by). Each MEASURES file is named
ACTION.LANGUAGE.txt. A text is found in the script as the value of a
string of Strings_All or of its language's section (the finding names
the string), else as the value of a key (the finding names the text).
Prints the findings sorted by line; on standard error, for each face, how
much wider GDI measures its texts than their ink is drawn (where the two
differ, a screenshot can show whole a text the report finds too wide),
then "N findings";
exit code 0 when every text fits, 1 when one does not (as the checker:
warnings only), 2 when a file cannot be read.
"""
import os
import re
import sys

# How each kind of text is measured (the side) and what holds it.
KINDS = {
    "button": ("wider", "the button"),
    "radio": ("wider", "the radio button"),
    "label": ("wider", "the label"),
    "wrapped": ("taller", "the label"),
    "closed": ("wider", "the closed list"),
    "open": ("wider", "the open list"),
    "title": ("wider", "the title bar"),
    "message": ("taller", "the message box's text"),
}


def read_script(path):
    data = open(path, "rb").read()
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("cp1252", errors="replace")
    # (line number, section, key, value) of every key line.
    entries = []
    section = ""
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        header = re.match(r"^\[([^\]]*)\]", stripped)
        if header:
            section = header.group(1)
        elif "=" in line and not stripped.startswith(";"):
            key, value = line.split("=", 1)
            entries.append((number, section, key.strip(), value.strip()))
    return entries


def locate(entries, language, text):
    """The line and the name of the text: a string's, else a key's value."""
    # The program looks in Strings_All first: its names hold in every language.
    for wanted in ("Strings_All", "Strings_" + language):
        for number, section, key, value in entries:
            if section.lower() == wanted.lower() and value == text:
                return number, key
    for number, section, key, value in entries:
        if not section.lower().startswith("strings_") and value == text:
            return number, text
    return 0, text


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    script, shown, measures = argv[1], argv[2], argv[3:]
    try:
        entries = read_script(script)
    except OSError as error:
        sys.stderr.write("text-fit: cannot read %s: %s\n" % (script, error))
        return 2
    findings = {}
    # Per face: how much wider GDI measures the texts than Wine draws them.
    faces = {}
    for path in measures:
        action, language = os.path.basename(path).rsplit(".", 2)[:2]
        language = language.capitalize()
        try:
            lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
        except OSError as error:
            sys.stderr.write("text-fit: cannot read %s: %s\n" % (path, error))
            return 2
        for line in lines:
            fields = line.split("\t")
            if len(fields) < 7 or fields[0] not in KINDS:
                continue
            kind, _control, group, text, needed, available, face = fields[:7]
            ink = int(fields[7]) if len(fields) > 7 and fields[7].isdigit() else 0
            if KINDS[kind][0] == "wider" and ink > 0:
                faces.setdefault(face, []).append((int(needed), ink))
            excess = int(needed) - int(available)
            if excess <= 0:
                continue
            side, holder = KINDS[kind]
            owner = 'group "%s"' % group if group else 'action "%s"' % action
            number, name = locate(entries, language, text)
            message = '%s:%d: warning: [%s] text "%s" is %d px %s than %s of %s [text-cut-off]' % (
                shown, number, language, name, excess, side, holder, owner)
            findings.setdefault(message, number)
    for message in sorted(findings, key=lambda m: (findings[m], m)):
        print(message)
    for face in sorted(faces):
        widths = faces[face]
        gaps = [needed - ink for needed, ink in widths]
        share = 100.0 * sum(gaps) / max(1, sum(needed for needed, _ in widths))
        sys.stderr.write("font %s: %d texts; GDI measures them %.0f%% wider than they are drawn here "
                         "(%+.1f px on average, %+d px at most)\n"
                         % (face, len(widths), share, sum(gaps) / len(gaps), max(gaps, key=abs)))
    count = len(findings)
    sys.stderr.write("%d finding%s\n" % (count, "" if count == 1 else "s"))
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
