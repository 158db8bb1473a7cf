#!/usr/bin/env python3
"""Makes a medium folder into what goes on a disc or a USB stick: checked,
with the shipped menu program and an autorun.inf, as a folder, a ZIP
archive and an ISO image, optionally signed, and verified.

    make-medium.sh MEDIUM_FOLDER OUT_DIR [--label LABEL] [--program-name NAME]
                   [--sign CERT.p12 --password-file FILE] [--timestamp URL]

How it works: everything is read and checked before anything is written
(the checker's findings, links leaving the medium, names Windows cannot
hold). The folder, the archive, the image and SHA256SUMS are then made in
a work folder inside OUT_DIR (.make-medium-work-*), signed and verified
there, and moved into place only when every step has passed: a failed or
interrupted run leaves nothing new and changes nothing that was there.
Paths are taken as they are on disk (links resolved), so neither the
medium nor OUT_DIR can be reached through the other.

Which file is the script and which files are launchers the checker says
(PelmoraCheck --print script / --print programs), so that make-medium and
the menu program never disagree. Exit codes: 0 done, 1 a step failed,
2 wrong arguments.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import medium_sign  # noqa: E402
import medium_tree  # noqa: E402
from medium_output import Failure, Outputs, commit, make_image, say, size_of, sums_lines, verify  # noqa: E402

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
USAGE = ("usage: make-medium.sh MEDIUM_FOLDER OUT_DIR [--label LABEL] [--program-name NAME]\n"
         "       [--sign CERT.p12 --password-file FILE] [--timestamp URL]")
LABEL = re.compile(r"[A-Za-z0-9_-]{1,16}")
VALUED = {"--label": "label", "--sign": "cert", "--password-file": "password_file", "--timestamp": "timestamp",
          "--program-name": "program_name"}


class Usage(Exception):
    """Wrong arguments: exit code 2, with the usage lines when the command
    line itself is wrong."""

    def __init__(self, message, show_usage=False):
        super().__init__(message)
        self.show_usage = show_usage


def parse(argv):
    options = {key: None for key in VALUED.values()}
    places = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in VALUED:
            if i + 1 >= len(argv):
                raise Usage(f"{arg} needs a value", True)
            options[VALUED[arg]] = argv[i + 1]  # a value, whatever it starts with
            i += 2
            continue
        if arg == "--":  # what follows are the two folders, even when they start with "-"
            places += argv[i + 1:]
            break
        if arg in ("-h", "--help"):
            raise Usage("", True)
        if arg.startswith("-"):
            raise Usage(f"unknown option {medium_tree.shown(arg)}", True)
        places.append(arg)
        i += 1
    if len(places) != 2:
        raise Usage("", True)
    return places[0], places[1], options


def check_values(medium, options):
    label = options["label"]
    if label is None:
        label = re.sub(r"[^A-Za-z0-9_-]", "_", os.path.basename(medium))[:16]
        label = "_" + label[1:] if label.startswith("-") else label
    shown = medium_tree.shown(label)
    if not LABEL.fullmatch(label):
        raise Usage(f'the label must be 1 to 16 letters, digits, _ or -, not "{shown}"')
    if label.startswith("-"):
        raise Usage(f'the label must not start with "-" (tools would take it for an option), not "{shown}"')
    options["label"] = label
    name = options["program_name"]
    if name is not None and (not name or any(ord(ch) < 32 for ch in name)):
        raise Usage(f'the program name must be a name on one line, not "{medium_tree.shown(name)}"')
    if options["cert"] or options["password_file"]:
        if not (options["cert"] and options["password_file"]):
            raise Usage("--sign and --password-file go together")
        if not os.path.isfile(options["cert"]):
            raise Usage(f"no such certificate: {options['cert']}")
        if not os.path.isfile(options["password_file"]):
            raise Usage(f"no such password file: {options['password_file']}")
    elif options["timestamp"] or name is not None:
        raise Usage(f"{'--timestamp' if options['timestamp'] else '--program-name'} needs --sign")


def made_labels(folder):
    try:
        with open(os.path.join(folder, ".make-medium"), encoding="utf-8", errors="replace") as file:
            return {line.rstrip("\n") for line in file}
    except OSError:
        return set()


def check_places(medium, out):
    """The physical medium and OUT_DIR must not hold each other, and the
    medium must be no folder make-medium wrote."""
    parent, name = os.path.split(medium)
    if name in made_labels(parent):
        raise Usage(f"{medium} is a folder make-medium wrote (listed in {parent}/.make-medium): "
                    "make the disc from the medium folder itself")
    if medium_tree.inside(out, medium):
        raise Usage(f"OUT_DIR ({out}) lies inside the medium folder {medium}; choose one outside it")
    if medium_tree.inside(medium, out):
        raise Usage(f"the medium folder {medium} lies inside OUT_DIR ({out}); choose an OUT_DIR outside it")


def quietly(command, cwd=None):
    done = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True)
    if done.returncode != 0:
        tail = (done.stdout + done.stderr).decode(errors="replace").splitlines()[-30:]
        raise Failure(f"failed (exit code {done.returncode}): {shlex.join(command)}", ["  | " + t for t in tail])
    return done.stdout.decode(errors="replace")


def find_programs():
    """The shipped menu program and the checker: named, beside this
    command (the Linux kit), or built in the repository."""
    menu_exe, checker = os.environ.get("PELMORA_EXE", ""), os.environ.get("PELMORA_CHECK", "")
    if not menu_exe and os.path.isfile(os.path.join(HERE, "Pelmora.exe")):
        menu_exe = os.path.join(HERE, "Pelmora.exe")
    if not checker and os.access(os.path.join(HERE, "PelmoraCheck"), os.X_OK):
        checker = os.path.join(HERE, "PelmoraCheck")
    root = os.path.dirname(HERE)
    if not (menu_exe and checker) and not os.path.isfile(os.path.join(root, "CMakePresets.json")):
        raise Failure("no Pelmora.exe or PelmoraCheck beside this script; name them with PELMORA_EXE and PELMORA_CHECK")
    wanted = [("win32", "Pelmora", "the shipped 32-bit menu program", "build/win32/programs/Pelmora.exe", not menu_exe),
              ("native", "PelmoraCheck", "the checker", "build/native/programs/PelmoraCheck", not checker)]
    for preset, target, what, path, needed in wanted:
        if not needed:
            continue
        file = os.path.join(root, path)
        if os.path.isfile(file):
            say(f"bringing {what} up to date (cmake --build --preset {preset} --target {target})")
        else:
            say(f"building {what} (cmake preset {preset}, target {target}): the first build takes some minutes")
        if not os.path.isfile(os.path.join(root, "build", preset, "CMakeCache.txt")):
            quietly(["cmake", "--preset", preset], cwd=root)
        quietly(["cmake", "--build", "--preset", preset, "--target", target], cwd=root)
        menu_exe, checker = (file, checker) if target == "Pelmora" else (menu_exe, file)
    if not os.path.isfile(menu_exe):
        raise Failure(f"no menu program at {menu_exe}")
    if not os.access(checker, os.X_OK):
        raise Failure(f"no checker at {checker}")
    return menu_exe, checker


def check_script(checker, medium):
    """The script's name, after the checker found no error in it."""
    done = subprocess.run([checker, "--print", "script", medium], capture_output=True, text=True, errors="replace")
    script = done.stdout.strip("\n")
    if done.returncode != 0 or not script:
        raise Failure(f"no script in {medium}", ["  " + line for line in done.stderr.splitlines()])
    if os.path.dirname(os.path.abspath(script)) != medium:
        raise Failure(f"the script {script} does not lie in {medium}, where the menu program looks for it")
    ini = os.path.basename(script)
    done = subprocess.run([checker, script], capture_output=True, text=True, errors="replace")
    lines = ["  " + line for line in (done.stdout + done.stderr).splitlines()]
    if done.returncode == 0:
        say(f"checked {ini}: clean")
    elif done.returncode == 1:
        findings = sum(1 for line in lines if re.search(": (error|warning): ", line))
        say(f"checked {ini}: warnings only ({findings} finding{'' if findings == 1 else 's'})")
        print("\n".join(lines))
    else:
        raise Failure(f"checked {ini}: errors (exit code {done.returncode}); nothing written", lines)
    return ini


def program_kinds(checker, folder, files):
    """{relative path: (kind, signature)} as the checker reads them."""
    kinds = {}
    for start in range(0, len(files), 200):
        paths = [os.path.join(folder, f) for f in files[start:start + 200]]
        output = quietly([checker, "--print", "programs"] + paths)
        for line in output.splitlines():
            parts = line.split("\t", 2)
            if len(parts) == 3:
                kinds[os.path.relpath(parts[2], folder)] = (parts[0], parts[1])
    return kinds


def files_of(folder):
    found = []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        found += [os.path.relpath(os.path.join(top, f), folder) for f in files]
    return sorted(found)


def copy_medium(entries, disc, menu_exe, program, label):
    os.mkdir(disc)
    top = {e.path.lower(): e.path for e in entries if "/" not in e.path}
    own_exe = top.get(program.lower())
    for entry in entries:
        target = os.path.join(disc, entry.path)
        if entry.is_dir:
            os.mkdir(target)
        elif entry.path != own_exe:
            shutil.copyfile(entry.source, target)
            os.chmod(target, (os.stat(entry.source).st_mode & 0o777) | 0o200)
    shutil.copyfile(menu_exe, os.path.join(disc, program))
    notes = f"{program} {size_of(os.path.getsize(os.path.join(disc, program)))}"
    notes += ", in place of the folder's own" if own_exe else ""
    if "autorun.inf" in top:
        notes += "; the folder's own autorun.inf"
    else:
        # The icon is the program's own (its first icon resource); CR LF as
        # Windows writes the file.
        with open(os.path.join(disc, "autorun.inf"), "w", newline="") as file:
            file.write(f"[autorun]\r\nopen={program}\r\nicon={program},0\r\nlabel={label}\r\n")
        notes += "; autorun.inf written"
    return notes


def sign_programs(options, checker, disc, program, work):
    kinds = program_kinds(checker, disc, files_of(disc))
    launchers = sorted(path for path, (kind, _) in kinds.items() if kind == "launcher" and path != program)
    wanted = [program] + launchers
    broken = [p for p in wanted if kinds.get(p, ("", ""))[1] == "signed"
              and not medium_sign.signature_holds(os.path.join(disc, p))]
    if broken:
        raise Failure("signatures that do not match their programs' content",
                      [f"make-medium: {medium_tree.shown(p)}: packed after signing: sign it again" for p in broken])
    password = medium_sign.first_line(options["password_file"])
    # The description the signature carries: what Windows' consent prompt
    # shows as the program's name (the publisher it shows is the
    # certificate's subject).
    program_name = options["program_name"] if options["program_name"] is not None else options["label"]
    kept = []
    with open(os.path.join(work, "signing.log"), "wb") as log:
        for path in wanted:
            if kinds.get(path, ("", ""))[1] == "signed":
                kept.append(path)
                continue
            try:
                medium_sign.sign(os.path.join(disc, path), options["cert"], password, program_name,
                                 options["timestamp"], log)
            except medium_sign.SignError as error:
                tail = error.args[1].decode(errors="replace").splitlines()[-30:]
                raise Failure(f"{medium_tree.shown(path)}: {error.args[0]}", ["  | " + t for t in tail])
    if not launchers:
        line = f"signed {program} (no launcher on the medium)"
    elif len(launchers) == 1:
        line = f"signed {program} and 1 launcher ({launchers[0]})"
    else:
        line = f"signed {program} and {len(launchers)} launchers"
    if kept:
        line += f": {len(wanted) - len(kept)} programs signed; signed already, left as they were: {' '.join(kept)}"
    line += f', program name "{program_name}"'
    line += f", time-stamped by {options['timestamp']}" if options["timestamp"] else ", without a time stamp"
    say(line)


def make(medium, out, options):
    label = options["label"]
    tools = ["xorriso", "zip", "unzip"] + (["osslsigncode"] if options["cert"] else [])
    for tool in tools:
        if not shutil.which(tool):
            raise Failure(f"{tool} is missing (Debian: apt-get install {tool}; "
                          "in the repository tools/bootstrap.sh installs it)")
    menu_exe, checker = find_programs()
    ini = check_script(checker, medium)
    program = os.path.splitext(ini)[0] + ".exe"
    entries, problems = medium_tree.read(medium)
    if problems:
        raise Failure("the medium cannot go onto a disc as it is; nothing written",
                      medium_tree.problem_report(problems))
    clashes = medium_tree.case_clashes(entries)
    if clashes:
        raise Failure(f"names that differ only in letter case, which Windows takes for one: {'; '.join(clashes)}")
    outputs = Outputs(out, label)
    outputs.check_ours(made_labels(out))

    with outputs.work_folder() as work:
        disc = os.path.join(work, label)
        notes = copy_medium(entries, disc, menu_exe, program, label)
        files = files_of(disc)
        total = sum(os.path.getsize(os.path.join(disc, f)) for f in files)
        say(f"folder {outputs.final(label)}: {len(files)} files, {size_of(total)} ({notes})")
        if options["cert"]:
            sign_programs(options, checker, disc, program, work)
        make_image(work, disc, label, outputs, len(files), quietly)
        verify(work, disc, label, files, quietly)
        sums = sums_lines(out, work, label, files)
        commit(outputs, work, sums)
    say(f"{outputs.final('SHA256SUMS')}: {len(sums)} files (cd {out} && sha256sum -c SHA256SUMS)")


def main(argv):
    sys.stdout.reconfigure(line_buffering=True)
    # Ctrl-C, a closed terminal and kill all end the run the same way: the
    # work folder is removed and nothing is moved into place.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.default_int_handler)
    try:
        medium_arg, out_arg, options = parse(argv)
        if not os.path.isdir(medium_arg):
            print(f"make-medium: no such folder: {medium_arg}", file=sys.stderr)
            return 2
        medium = os.path.realpath(medium_arg)
        out = os.path.realpath(out_arg)
        check_values(medium, options)
        check_places(medium, out)
    except Usage as error:
        if error.args[0]:
            print(f"make-medium: {error.args[0]}", file=sys.stderr)
        if error.show_usage:
            print(USAGE, file=sys.stderr)
        return 2
    try:
        make(medium, out, options)
    except Failure as error:
        for line in error.lines:
            print(line, file=sys.stderr)
        print(f"make-medium: {error.args[0]}", file=sys.stderr)
        return 1
    except OSError as error:
        # A file that cannot be read or written, a full disk: a step failed.
        print(f"make-medium: {error}; nothing new left in OUT_DIR", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("make-medium: interrupted; nothing new left in OUT_DIR", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
