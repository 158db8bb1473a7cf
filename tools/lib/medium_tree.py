"""What make-medium copies from a medium folder, and what it refuses.

The medium is read once, before anything is written: every entry under the
folder becomes an Entry (its path on the disc and the file or folder whose
content it gets), or a Problem naming what cannot go onto a disc. Links are
followed only while they stay inside the medium: a link that leaves it
would put files from elsewhere (a private key beside the medium, the whole
home folder) onto the disc, and a link to a folder that holds it would
copy it without end.
"""

import os
import stat

# What Windows cannot hold in a name: these characters, control
# characters, a trailing dot or space (Windows drops them, so the file
# cannot be opened under its name), and the device names, with or without
# an extension ("nul.txt" is the device too).
FORBIDDEN = '<>:"\\|?*'
DEVICES = {"CON", "PRN", "AUX", "NUL"} | {f"{kind}{n}" for kind in ("COM", "LPT") for n in range(1, 10)}


def shown(text):
    """A name as one printable line: control characters as escapes."""
    out = []
    for ch in text:
        if ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 32 or ord(ch) == 127:
            out.append(f"\\x{ord(ch):02x}")
        else:
            out.append(ch)
    return "".join(out)


def windows_name_problem(name):
    """Why Windows cannot hold the name, or None."""
    controls = [ch for ch in name if ord(ch) < 32]
    if controls:
        return f"holds the control character {shown(controls[0])}"
    bad = [ch for ch in name if ch in FORBIDDEN]
    if bad:
        return f"holds {bad[0]}, which Windows does not allow in a name"
    if name.endswith("."):
        return "ends in a dot, which Windows drops"
    if name.endswith(" "):
        return "ends in a space, which Windows drops"
    if name.split(".")[0].rstrip(" ").upper() in DEVICES:
        return f"is the Windows device name {name.split('.')[0].rstrip(' ').upper()}"
    return None


class Entry:
    def __init__(self, path, source, is_dir):
        self.path = path  # relative, with "/" between the parts
        self.source = source  # the physical path of what it holds
        self.is_dir = is_dir


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def read(medium):
    """(entries, problems) of the medium folder at its physical path.

    problems is a list of (kind, path, detail) with kind "link", "special"
    or "name"."""
    entries, problems = [], []

    def walk(folder, prefix, chain):
        try:
            names = sorted(os.listdir(folder))
        except OSError as error:
            problems.append(("special", prefix or ".", f"cannot be read: {error.strerror}"))
            return
        for name in names:
            path = os.path.join(folder, name)
            relative = prefix + name
            reason = windows_name_problem(name)
            if reason:
                problems.append(("name", relative, reason))
            source = path
            if os.path.islink(path):
                target = os.readlink(path)
                source = os.path.realpath(path)
                if not os.path.exists(source):
                    problems.append(("link", relative, f"-> {shown(target)}, which does not exist"))
                    continue
                if not inside(source, medium):
                    problems.append(("link", relative, f"-> {shown(target)}, outside the medium folder"))
                    continue
            try:
                mode = os.stat(source).st_mode
            except OSError as error:
                problems.append(("special", relative, f"cannot be read: {error.strerror}"))
                continue
            if stat.S_ISDIR(mode):
                if source in chain:
                    problems.append(("link", relative, f"-> {shown(os.readlink(path))}, a folder that holds it"))
                    continue
                entries.append(Entry(relative, source, True))
                walk(source, relative + "/", chain | {source})
            elif stat.S_ISREG(mode):
                entries.append(Entry(relative, source, False))
            else:
                kind = ("a FIFO" if stat.S_ISFIFO(mode) else "a socket" if stat.S_ISSOCK(mode) else "a device")
                problems.append(("special", relative, f"is {kind}, not a file"))

    walk(medium, "", {medium})
    return entries, problems


def problem_report(problems):
    """The lines that tell the author what to change, grouped by kind."""
    titles = {
        "link": "links that leave the medium folder or lead nowhere (what they point to would go onto the disc)",
        "special": "entries that are no file or folder",
        "name": "names Windows cannot hold",
    }
    lines = []
    for kind in ("link", "special", "name"):
        found = [p for p in problems if p[0] == kind]
        if found:
            lines.append(f"make-medium: {titles[kind]}:")
            lines += [f"  {shown(path)}: {detail}" if kind != "link" else f"  {shown(path)} {detail}"
                      for _, path, detail in found]
    return lines


def case_clashes(entries):
    """Pairs of paths that differ only in letter case: one name for Windows."""
    seen, clashes = {}, []
    for entry in entries:
        key = entry.path.lower()
        if key in seen:
            clashes.append(f"{shown(seen[key])} and {shown(entry.path)}")
        else:
            seen[key] = entry.path
    return clashes
