#!/usr/bin/env python3
"""Holds the scripts to tools/bootstrap.sh's package list.

    packages_check.py [--without PACKAGE]... [REPOSITORY]

Finds every external program that the scripts under tools/, tests/ and
.ci/, the build's CMake files and the README's commands call, and checks that a package of the
list provides it: the package that owns the program's file is in the list,
is installed as a dependency of one that is (bootstrap installs without
recommends, so only Depends and Pre-Depends count), or is one that every
Debian system has (priority "required"). A program that no such package
provides fails the check, with its name and the file and line that call it.
So does a name found on no path of the system (a program nothing installs).
--without leaves a package out of the list, as if it had been deleted from
bootstrap.sh: the test of the check itself.

What counts as a call:
- shell scripts (*.sh, or a #!/bin/sh or bash line): the command word of
  every simple command, as shfmt parses it, and the command after exec,
  timeout, xargs, env and the like; names given as variables or paths,
  functions of the same file and shell builtins are not programs;
- Python files: the first element of a literal argument list given to
  subprocess, os.exec* or a function that hands its first parameter to
  them;
- CMake files: the word after COMMAND, when it is a plain name;
- the README's ```sh blocks, the commands a reader types.
Probes (command -v, which, shutil.which) are not calls: a script that
probes and goes on without the program needs no package.

The scripts that run inside the guest of tools/test-shipped.sh are held to
the guest image's own packages, not to this machine's: they are left out
(GUEST_SIDE below).

Exit codes: 0 every program is provided, 1 some are not, 2 the check
cannot run (no shfmt, no dpkg, no list).
"""

import ast
import json
import os
import re
import shutil
import subprocess
import sys

# Run inside the qemu guest, with the packages its image installs.
GUEST_SIDE = {
    "tools/guest/guest-init",
    "tools/guest/guest-env.sh",
    "tools/guest/prepare-prefix.sh",
    "tools/guest/run-tests.sh",
}

SHELL_BUILTINS = set("""
: . [ alias bg bind break builtin caller cd command compgen complete compopt
continue declare dirs disown echo enable eval exec exit export false fc fg
getopts hash help history jobs kill let local logout mapfile popd printf
pushd pwd read readarray readonly return set shift shopt source suspend test
times trap true type typeset ulimit umask unalias unset wait
""".split())

# Commands that run the command given after their own options.
WRAPPERS = {"exec", "timeout", "xargs", "env", "nice", "nohup", "setsid", "stdbuf", "time", "sudo", "flock"}
# Their options that take a value as the next word.
WRAPPER_VALUE_OPTIONS = {"-s", "-k", "--signal", "--kill-after", "-n", "-u", "-I", "-P", "-L", "-d", "-E", "-a"}
PROBES = {"command", "which", "type", "hash"}

# Where a fresh Debian system keeps its programs; /usr/local is left out on
# purpose: what was put there by hand is on no fresh machine.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"


def read_list(root):
    """The packages of bootstrap.sh's list (between <<'LIST' and LIST)."""
    text = open(os.path.join(root, "tools", "bootstrap.sh"), encoding="utf-8").read()
    match = re.search(r"<<'LIST'\n(.*?)\nLIST\n", text, re.S)
    if not match:
        return None
    names = set()
    for line in match.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        names.update(line.split())
    return names


def tracked_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "tools", "tests", ".ci", "cmake",
                          "CMakeLists.txt", "*/CMakeLists.txt", "*.cmake"],
                         check=True, capture_output=True).stdout
    return sorted({p for p in out.decode().split("\0") if p})


def kind_of(root, path):
    name = os.path.basename(path)
    if name == "CMakeLists.txt" or name.endswith(".cmake"):
        return "cmake"
    if name.endswith(".py"):
        return "python"
    if name.endswith(".sh"):
        return "shell"
    try:
        with open(os.path.join(root, path), "rb") as file:
            first = file.readline(200)
    except OSError:
        return None
    if first.startswith(b"#!"):
        if b"python" in first:
            return "python"
        if re.search(rb"\b(ba)?sh\b", first):
            return "shell"
    return None


def literal(word):
    """The text of a shfmt word made of literal parts only, else None."""
    text = ""
    for part in word.get("Parts", []):
        kind = part.get("Type")
        if kind in ("Lit", "SglQuoted"):
            text += part.get("Value", "")
        elif kind == "DblQuoted":
            inner = literal(part)
            if inner is None:
                return None
            text += inner
        else:
            return None
    return text


def shell_tree(source):
    parsed = subprocess.run(["shfmt", "--to-json"], input=source.encode(), capture_output=True)
    if parsed.returncode != 0:
        raise ValueError(parsed.stderr.decode().strip())
    return json.loads(parsed.stdout)


def nodes(node, kind):
    if isinstance(node, dict):
        if node.get("Type") == kind:
            yield node
        for value in node.values():
            yield from nodes(value, kind)
    elif isinstance(node, list):
        for value in node:
            yield from nodes(value, kind)


def runs_its_arguments(call):
    """Whether a command is "$@" (or $@): a function that runs it is a
    wrapper of the command its caller names."""
    parts = call["Args"][0].get("Parts", [])
    inner = parts[0].get("Parts", []) if len(parts) == 1 and parts[0].get("Type") == "DblQuoted" else parts
    return len(inner) == 1 and inner[0].get("Type") == "ParamExp" and inner[0]["Param"]["Value"] == "@"


def shifts_before_running(body):
    """How many words a body shifts away before it runs "$@", or None when
    it never runs its arguments."""
    shifted = 0
    for call in nodes(body, "CallExpr"):
        if not call.get("Args"):
            continue
        if runs_its_arguments(call):
            return shifted
        words = [literal(w) for w in call["Args"]]
        if words[0] == "shift":
            shifted += int(words[1]) if len(words) > 1 and words[1] and words[1].isdigit() else 1
    return None


def shell_functions(path, source, own, wrappers):
    """Adds the functions a shell script defines to own, and to wrappers
    those that run their arguments (with the words they shift first); a
    script that runs its arguments is a wrapper too, under its file name."""
    tree = shell_tree(source)
    for function in nodes(tree, "FuncDecl"):
        own.add(function["Name"]["Value"])
        shifted = shifts_before_running(function["Body"])
        if shifted is not None:
            wrappers[function["Name"]["Value"]] = shifted
    shifted = shifts_before_running(tree)
    if shifted is not None:
        wrappers[os.path.basename(path)] = shifted


def shell_calls(source, wrappers, first_line=1):
    """(name, line) of every program a shell script calls, the scripts
    given to bash -c or sh -c included."""
    calls = []
    for call in nodes(shell_tree(source), "CallExpr"):
        if not call.get("Args"):
            continue
        words = [literal(w) for w in call["Args"]]
        line = call["Args"][0]["Pos"]["Line"] + first_line - 1
        for name, rest in command_names(words, wrappers):
            calls.append((name, line))
            if name in ("bash", "sh") and len(rest) >= 2 and rest[0] == "-c" and rest[1] is not None:
                calls.extend(shell_calls(rest[1], wrappers, line))
    return calls


def command_names(words, wrappers):
    """(program, its arguments) for each program a simple command's words
    run: its first, and the one a wrapper such as timeout or xargs runs
    after its options."""
    names = []
    i = 0
    while i < len(words):
        word = words[i]
        if word is None or word in PROBES:
            return names
        names.append((word, words[i + 1:]))
        own_wrapper = wrappers.get(os.path.basename(word))
        if word not in WRAPPERS and own_wrapper is None:
            return names
        i += 1 + (own_wrapper or 0)
        # The wrapper's options, a duration for timeout, assignments for env.
        while i < len(words) and words[i] is not None and word in WRAPPERS and (
                words[i].startswith("-") or "=" in words[i] or (word == "timeout" and re.fullmatch(r"[\d.]+[smhd]?", words[i]))):
            if words[i] in WRAPPER_VALUE_OPTIONS:
                i += 1
            i += 1
    return names


SUBPROCESS_CALLS = {"run", "Popen", "call", "check_call", "check_output"}


def runs_a_program(node):
    """Whether a call is subprocess.run (and its kin) or os.exec*."""
    func = node.func
    if not isinstance(func, ast.Attribute) or not isinstance(func.value, ast.Name):
        return False
    owner, name = func.value.id, func.attr
    return owner == "subprocess" and name in SUBPROCESS_CALLS or owner == "os" and name.startswith("exec")


def python_functions(source, wrappers):
    """Adds to wrappers the functions that hand their first parameter to
    subprocess as the command (such as a "quietly(command)")."""
    for function in ast.walk(ast.parse(source)):
        if not isinstance(function, (ast.FunctionDef, ast.AsyncFunctionDef)) or not function.args.args:
            continue
        first = function.args.args[0].arg
        if any(isinstance(n, ast.Call) and runs_a_program(n) and n.args and isinstance(n.args[0], ast.Name)
               and n.args[0].id == first for n in ast.walk(function)):
            wrappers.add(function.name)


def python_calls(source, wrappers):
    """(name, line) of the first element of each literal argument list
    given to subprocess, os.exec* or a wrapper of them."""
    calls = []
    for node in ast.walk(ast.parse(source)):
        if not isinstance(node, ast.Call) or not node.args:
            continue
        called = node.func.attr if isinstance(node.func, ast.Attribute) else getattr(node.func, "id", "")
        if not runs_a_program(node) and called not in wrappers:
            continue
        first = node.args[0]
        while isinstance(first, ast.BinOp):  # ["xorriso", ...] + more
            first = first.left
        if isinstance(first, (ast.List, ast.Tuple)) and first.elts:
            head = first.elts[0]
            if isinstance(head, ast.Constant) and isinstance(head.value, str):
                calls.append((head.value, node.lineno))
    return calls


def cmake_calls(source, targets):
    """(name, line) after each COMMAND; adds the executables the file
    defines to targets (a target of the build is no system program)."""
    targets.update(re.findall(r"\badd_executable\s*\(\s*([A-Za-z0-9_.+-]+)", source))
    calls = []
    for number, line in enumerate(source.splitlines(), 1):
        line = line.split("#", 1)[0]
        for match in re.finditer(r"\bCOMMAND\s+([A-Za-z0-9_.+-]+)(?=\s|\)|$)", line):
            calls.append((match.group(1), number))
    return calls


def readme_commands(path):
    """The README's ```sh blocks as one script, each line where it stands
    (the other lines blank), so that a finding names the README's line."""
    lines = open(path, encoding="utf-8").read().splitlines()
    script, inside = [], False
    for line in lines:
        if line.strip().startswith("```"):
            inside = line.strip() == "```sh"
            script.append("")
        else:
            script.append(line if inside else "")
    return "\n".join(script) + "\n"


def is_program_name(name):
    """A name looked up on PATH: no path, no variable, not empty."""
    return bool(name) and "/" not in name and "$" not in name and "=" not in name and not name.startswith("-")


class Packages:
    """What dpkg knows: the owner of a file, a package's priority, and the
    packages the list brings in through Depends and Pre-Depends."""

    def __init__(self, listed):
        out = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Status}\t${Priority}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n"],
                             check=True, capture_output=True, text=True).stdout
        self.installed = {}
        provides = {}
        for row in out.splitlines():
            name, status, priority, essential, provided, depends = (row.split("\t") + [""] * 6)[:6]
            if not status.endswith(" installed"):
                continue
            self.installed[name] = (priority, essential, depends)
            for item in provided.split(","):
                item = item.strip().split(" ")[0]
                if item:
                    provides.setdefault(item, []).append(name)
        self.brought = set()
        todo = [p for p in listed if p in self.installed or p in provides]
        while todo:
            name = todo.pop()
            for real in ([name] if name in self.installed else []) + provides.get(name, []):
                if real in self.brought:
                    continue
                self.brought.add(real)
                for choice in re.split(r"[,|]", self.installed[real][2]):
                    dep = choice.strip().split(" ")[0].split(":")[0]
                    if dep:
                        todo.append(dep)

    def owners(self, paths):
        """{path: owning packages} for many paths at once (one dpkg call)."""
        candidates = {}
        for path in paths:
            for p in {path, os.path.realpath(path)}:  # merged /usr: dpkg may record either
                for variant in (p, p[4:] if p.startswith("/usr/") else "/usr" + p):
                    candidates.setdefault(variant, set()).add(path)
        found = {path: set() for path in paths}
        result = subprocess.run(["dpkg-query", "-S"] + sorted(candidates), capture_output=True, text=True)
        for row in result.stdout.splitlines():
            names, _, file = row.partition(": ")
            for path in candidates.get(file, ()):
                found[path].update(n.strip().split(":")[0] for n in names.split(","))
        return found

    def always_there(self, name):
        priority, essential, _ = self.installed.get(name, ("", "", ""))
        return priority == "required" or essential == "yes"


def main(args):
    without = set()
    root = None
    i = 0
    while i < len(args):
        if args[i] == "--without" and i + 1 < len(args):
            without.add(args[i + 1])
            i += 2
        elif args[i].startswith("-"):
            print("usage: packages_check.py [--without PACKAGE]... [REPOSITORY]", file=sys.stderr)
            return 2
        else:
            root = args[i]
            i += 1
    root = root or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for tool in ("shfmt", "dpkg-query", "git"):
        if not shutil.which(tool):
            print(f"packages_check: {tool} is missing (tools/bootstrap.sh installs it)", file=sys.stderr)
            return 2
    listed = read_list(root)
    if listed is None:
        print("packages_check: no package list (<<'LIST' ... LIST) in tools/bootstrap.sh", file=sys.stderr)
        return 2
    listed -= without
    packages = Packages(listed)

    callers = {}  # program -> [(file, line)]
    own = set()  # shell functions and build targets: the project's own
    wrappers = {}  # shell functions and scripts that run their arguments: words they shift
    sources = []
    for path in tracked_files(root):
        kind = kind_of(root, path)
        if kind is None or path in GUEST_SIDE:
            continue
        sources.append((path, kind, open(os.path.join(root, path), encoding="utf-8", errors="replace").read()))
    if os.path.exists(os.path.join(root, "README.md")):
        sources.append(("README.md", "shell", readme_commands(os.path.join(root, "README.md"))))
    python_wrappers = set()  # Python functions that run their first parameter
    try:
        for path, kind, source in sources:
            if kind == "shell":
                shell_functions(path, source, own, wrappers)
            elif kind == "python":
                python_functions(source, python_wrappers)
    except (ValueError, SyntaxError) as error:
        print(f"{path}: cannot parse: {error}", file=sys.stderr)
        return 2
    for path, kind, source in sources:
        try:
            if kind == "shell":
                calls = shell_calls(source, wrappers)
            elif kind == "python":
                calls = python_calls(source, python_wrappers)
            else:
                calls = cmake_calls(source, own)
        except (ValueError, SyntaxError) as error:
            print(f"{path}: cannot parse: {error}", file=sys.stderr)
            return 2
        for name, line in calls:
            if is_program_name(name) and name not in SHELL_BUILTINS:
                callers.setdefault(name, []).append((path, line))

    for name in own:
        callers.pop(name, None)
    problems = []
    found = {name: shutil.which(name, path=SYSTEM_PATH) for name in callers}
    owners_of = packages.owners([f for f in found.values() if f])
    for name in sorted(callers):
        where = ", ".join(f"{p}:{l}" for p, l in callers[name][:3]) + (" ..." if len(callers[name]) > 3 else "")
        if not found[name]:
            problems.append(f"{name} (called by {where}): no package of the list provides it")
            continue
        owners = owners_of[found[name]]
        if not owners:
            problems.append(f"{name} (called by {where}): {found[name]} belongs to no package")
        elif not any(o in packages.brought or packages.always_there(o) for o in owners):
            problems.append(f"{name} (called by {where}): it comes from {', '.join(sorted(owners))}, which the list does not install")
    for problem in problems:
        print(f"packages_check: {problem}")
    if problems:
        count = f"{len(problems)} program" + ("s" if len(problems) != 1 else "")
        print(f"packages_check: {count} without a package in tools/bootstrap.sh's list")
        return 1
    print(f"packages_check: {len(callers)} programs called, each from a package of the list or of every Debian system")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
