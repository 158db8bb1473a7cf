#!/usr/bin/env python3
"""Where the bytes of the shipped programs go.

Relinks the win32 build's Pelmora.exe and QuellonInstaller.exe with a
linker map (into a scratch folder; the build's own programs stay as they
are) and prints, per program, the size of each section in the file and, per
section, what each group of inputs puts there: our own code, libstdc++,
libgcc, the MinGW start-up and C runtime, the import tables, the resources.

  tools/measure/size-map.py [build folder] [--top N]

The default build folder is build/win32 (cmake --preset win32 and
cmake --build --preset win32 first). --top N also lists the N largest input
sections of each program, with the object they come from. The shipped
build is optimised at link time, so our own code is one object there
(ccXXXX.lto.o); a build configured with -DPELMORA_LTO=OFF names each file.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

PROGRAMS = [("programs/Pelmora.exe", "Pelmora.exe"),
            ("launcher/QuellonInstaller.exe", "QuellonInstaller.exe")]

# An input file of the map, by where it comes from. Checked in order.
GROUPS = [
    ("libstdc++", re.compile(r"libstdc\+\+|libsupc\+\+")),
    ("libgcc", re.compile(r"libgcc(_eh)?\.a|_chkstk")),
    ("imports", re.compile(r"lib(kernel32|user32|gdi32|advapi32|shell32|comctl32|comdlg32|ole32|oleaut32|"
                           r"winspool|uuid|msvcrt)\.a")),
    ("CRT", re.compile(r"crt\w*\.o|libmingw\w*\.a|libmoldname\.a|/lib/\.\./lib/[^/(]*\.o")),
    ("resources", re.compile(r"\.res$|\.res\.obj$|\.rc\.res")),
    ("linker", re.compile(r"^(dll stuff|linker stubs|\*fill\*)$")),
]


def group_of(origin):
    for name, pattern in GROUPS:
        if pattern.search(origin):
            return name
    if "/usr/" in origin:
        return "other library"
    return "own code"


def link_command(build, target):
    """The build's link command of a program, as ninja would run it."""
    out = subprocess.run(["ninja", "-C", build, "-t", "commands", target], check=True,
                         capture_output=True, text=True).stdout
    line = out.strip().splitlines()[-1]
    # ": && g++ ... -o x.exe ... && cd programs && python3 SwapRun.py ...": the link alone.
    parts = [p.strip() for p in line.split("&&")]
    return next(p for p in parts if "-o " + target in p)


def relink(build, target, scratch):
    command = shlex.split(link_command(build, target))
    out = os.path.join(scratch, os.path.basename(target))
    index = command.index("-o")
    command[index + 1] = out
    map_file = out + ".map"
    command.append("-Wl,-Map=" + map_file)
    subprocess.run(command, cwd=build, check=True)
    return out, map_file


INPUT = re.compile(r"^ (\.\S+|COMMON)\s*(?:(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+(.*))?$")
WRAPPED = re.compile(r"^\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+(.+)$")
OUTPUT = re.compile(r"^(\.\S+)\s*(?:(0x[0-9a-f]+)\s+(0x[0-9a-f]+))?")
FILL = re.compile(r"^ \*fill\*\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)")


def parse_map(path):
    """[(output section, input section, size, origin)] of the map."""
    rows = []
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("Linker script and memory map", 1)[-1].splitlines()
    section = None
    pending = None
    for line in lines:
        if pending is not None:
            m = WRAPPED.match(line)
            if m:
                rows.append((section, pending, int(m.group(2), 16), m.group(3).strip()))
            pending = None
            continue
        m = OUTPUT.match(line)
        if m and not line.startswith(" "):
            section = m.group(1)
            continue
        m = FILL.match(line)
        if m and section:
            rows.append((section, "*fill*", int(m.group(2), 16), "*fill*"))
            continue
        m = INPUT.match(line)
        if m and section:
            if m.group(2) is None:
                pending = m.group(1)
            else:
                rows.append((section, m.group(1), int(m.group(3), 16), m.group(4).strip()))
    return rows


def file_sections(exe):
    """[(name, size, file offset)] from the program's section headers; the
    offset is 0 for a section with nothing in the file (.bss)."""
    out = subprocess.run(["i686-w64-mingw32-objdump", "-h", exe], check=True,
                         capture_output=True, text=True).stdout
    sections = []
    lines = out.splitlines()
    for line, flags in zip(lines, lines[1:] + [""]):
        fields = line.split()
        if len(fields) >= 7 and fields[0].isdigit():
            stored = "CONTENTS" in flags
            sections.append((fields[1], int(fields[2], 16), int(fields[5], 16) if stored else 0))
    return sections


def report(title, exe, rows, top):
    size = os.path.getsize(exe)
    print(f"== {title}: {size:,} bytes")
    sections = file_sections(exe)
    headers = min(offset for _, _, offset in sections if offset)
    print(f"  {'section':<10}{'bytes':>9}   what puts them there (file: rounded up to 512 bytes)")
    print(f"  {'headers':<10}{headers:>9}")
    totals = {}
    for name, length, _ in sections:
        # objdump shortens names longer than eight letters (.eh_fram).
        mine = [r for r in rows if r[0][:8] == name[:8]]
        groups = {}
        for _, _, n, origin in mine:
            group = group_of(origin)
            groups[group] = groups.get(group, 0) + n
            totals[group] = totals.get(group, 0) + n
        detail = ", ".join(f"{g} {n:,}" for g, n in sorted(groups.items(), key=lambda i: -i[1]) if n)
        print(f"  {name:<10}{length:>9}   {detail}")
    print("  by group: " + ", ".join(f"{g} {n:,}" for g, n in sorted(totals.items(), key=lambda i: -i[1])))
    if top:
        print(f"  the {top} largest input sections:")
        for section, name, n, origin in sorted(rows, key=lambda r: -r[2])[:top]:
            print(f"    {n:>7}  {section:<8} {name[:60]:<60} {os.path.basename(origin)}")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default="build/win32")
    parser.add_argument("--top", type=int, default=0)
    args = parser.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    build = os.path.abspath(args.build)
    for target, title in PROGRAMS:
        if not os.path.exists(os.path.join(build, target)):
            sys.exit(f"missing: {os.path.join(args.build, target)} (build the win32 preset first)")
    with tempfile.TemporaryDirectory(prefix="size-map-") as scratch:
        for target, title in PROGRAMS:
            exe, map_file = relink(build, target, scratch)
            report(title, exe, parse_map(map_file), args.top)
    subprocess.run(["sh", "tools/measure/launcher-size.sh", args.build])


if __name__ == "__main__":
    main()
