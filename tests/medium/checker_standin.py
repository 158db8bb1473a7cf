#!/usr/bin/env python3
"""The checker as make-medium asks it, for a checker built without --print.

    PELMORA_REAL_CHECK=build/native/programs/PelmoraCheck \
        checker_standin.py --print script MEDIUM_FOLDER_OR_INI
    checker_standin.py --print programs FILE...
    checker_standin.py ARGS...        (the real checker with these arguments)

When the real checker answers --print itself, every call goes to it. The
stand-in's answers follow the checker's: the script is Pelmora.ini in any
letter case or the folder's only .ini file; a program line is
KIND<TAB>SIGNATURE<TAB>PATH with KIND launcher, program or other and
SIGNATURE signed or unsigned. tools/lib/pe_files.py reads the programs.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))
import pe_files  # noqa: E402


def real_has_print(real):
    probe = subprocess.run([real, "--print", "programs", os.devnull], capture_output=True, text=True)
    return probe.returncode == 0 and probe.stdout.startswith("other\t")


def script_of(path):
    if os.path.isfile(path):
        return path
    names = [n for n in sorted(os.listdir(path)) if os.path.isfile(os.path.join(path, n))]
    own = [n for n in names if n.lower() == "pelmora.ini"]
    inis = own or [n for n in names if n.lower().endswith(".ini")]
    if len(inis) != 1:
        return None
    return os.path.join(path, inis[0])


def kind_of(path):
    if not pe_files.matches(path, lambda data: data[:2] == b"MZ"):
        return "other"
    return "launcher" if pe_files.matches(path, pe_files.is_launcher) else "program"


def main(args):
    real = os.environ.get("PELMORA_REAL_CHECK", "")
    if not real or real_has_print(real):
        os.execv(real, [real] + args)
    if args[:2] == ["--print", "script"] and len(args) == 3:
        script = script_of(args[2])
        if script is None:
            print(f"PelmoraCheck: no script in {args[2]}", file=sys.stderr)
            return 2
        print(script)
        return 0
    if args[:2] == ["--print", "programs"]:
        for path in args[2:]:
            signed = "signed" if pe_files.matches(path, pe_files.is_signed) else "unsigned"
            print(f"{kind_of(path)}\t{signed}\t{path}")
        return 0
    os.execv(real, [real] + args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
