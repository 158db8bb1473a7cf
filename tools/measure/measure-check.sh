#!/bin/sh
# Builds PelmoraCheck with the bench preset (optimised, no sanitizers,
# build/bench), generates media of about 1,000, 10,000 and 100,000
# sections and prints the checker's time and peak memory on each, per
# section, and how they grow from the smallest medium to the largest (both
# must stay about flat: the checker is linear in the medium).
#
#   tools/measure/measure-check.sh [sections...]
#
# The media: chains of program starts and questions, registry tests,
# classic installation menus of ten groups each, every group with one
# installer, texts in "Strings_All" and all six languages, a few program
# files on the medium. The checker loads them twice (two screen depths).
set -eu
cd "$(dirname "$0")/../.."
dir=build/bench
if ! log=$({ cmake --preset bench && cmake --build --preset bench --target PelmoraCheck; } 2>&1); then
  echo "$log" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/measure-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$dir/programs/PelmoraCheck" "$work" "$@" <<'PY'
import os, subprocess, sys, time

checker, work = sys.argv[1], sys.argv[2]
sizes = [int(s) for s in sys.argv[3:]] or [1000, 10000, 100000]
LANGUAGES = ["English", "French", "German", "Spanish", "Italian", "Portuguese"]

def medium(sections):
    """A clean medium of about `sections` sections: half actions, half
    groups; one menu per ten groups."""
    groups = max(10, sections // 2 // 10 * 10)
    menus = groups // 10
    plain = max(2, sections - groups - menus - 10)
    out = ["[PelmoraMain]", "FirstAction=A0", "[PelmoraActionsList]"]
    names = ["A%d" % i for i in range(plain)] + ["M%d" % i for i in range(menus)]
    out += ["%s=%s" % (n, n) for n in names]
    # A chain through every action: program starts, questions and registry
    # tests in turn; the last leads to the first menu, each menu's groups
    # to the next menu, the last menu's groups to Exit.
    for i in range(plain):
        nxt = "A%d" % (i + 1) if i + 1 < plain else "M0"
        out += ["", "[PelmoraAction_A%d]" % i, "Name=A%d" % i]
        kind = i % 3
        if kind == 0:
            out += ["Type=ExecuteProgram", "ExePath=Setup\\Program%d.exe" % (i % 8), "ActionAfter=" + nxt]
        elif kind == 1:
            out += ["Type=YesNoQuestion", "Title=Title", "Question=Q%d" % i, "ActionIfYes=" + nxt,
                    "ActionIfNo=Exit"]
        else:
            out += ["Type=DetectProgram", "RootKey=HKEY_CURRENT_USER", "Key=Software\\Product%d" % i,
                    "ValueName=InstallDir", "ActionIfExists=" + nxt, "ActionIfNotExists=" + nxt]
    for m in range(menus):
        out += ["", "[PelmoraAction_M%d]" % m, "Type=InstallDialog", "Name=M%d" % m, "Title=Title",
                "Caption=Caption", "InstallButtonCaption=Install", "ExitButtonCaption=Quit", "GroupCount=10"]
        out += ["Group%d=G%d" % (k, m * 10 + k) for k in range(10)]
    out += ["", "[InstallerGroupsList]"] + ["G%d=G%d" % (g, g) for g in range(groups)]
    for g in range(groups):
        m = g // 10
        after = "M%d" % (m + 1) if m + 1 < menus else "Exit"
        out += ["", "[InstallerGroup_G%d]" % g, "Name=G%d" % g, "Title=Title", "Count=1", "ActionAfter=" + after,
                "Installer0_Caption=C%d" % g, "Installer0_ExePath=P%d" % (g % 8)]
    out += ["", "[Strings_All]", "Title=Medium", "Caption=Choose:", "Install=Install", "Quit=Quit"]
    out += ["P%d=Setup\\Installer%d.exe" % (p, p) for p in range(8)]
    for lang in LANGUAGES:
        out += ["", "[Strings_%s]" % lang]
        out += ["Q%d=Question %d (%s)?" % (i, i, lang) for i in range(1, plain, 3)]
        out += ["C%d=Entry %d (%s)" % (g, g, lang) for g in range(groups)]
    return "\r\n".join(out) + "\r\n", plain + menus + groups + 2 + 1 + 1 + 6

print("%10s %10s %10s %12s %10s %14s %14s" % ("sections", "lines", "MB", "seconds", "peak MB", "us/section",
                                             "KB/section"))
rows = []
for size in sizes:
    folder = os.path.join(work, "m%d" % size)
    os.makedirs(os.path.join(folder, "Setup"))
    for p in range(8):
        for name in ("Program%d.exe" % p, "Installer%d.exe" % p):
            open(os.path.join(folder, "Setup", name), "w").close()
    text, count = medium(size)
    with open(os.path.join(folder, "Pelmora.ini"), "w", newline="") as f:
        f.write(text)
    start = time.perf_counter()
    proc = subprocess.Popen([checker, folder], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("PelmoraCheck found something in the generated medium of %d sections (exit code %d):\n%s"
                 % (size, code, output.decode(errors="replace")[:2000]))
    peak = usage.ru_maxrss / 1024.0
    rows.append((count, seconds, peak))
    print("%10d %10d %10.1f %12.3f %10.1f %14.2f %14.2f" % (count, text.count("\n"), len(text) / 1e6, seconds, peak,
                                                            seconds * 1e6 / count, peak * 1024 / count))
if len(rows) > 1:
    (c0, s0, p0), (c1, s1, p1) = rows[0], rows[-1]
    print("growth from %d to %d sections (x%.0f): time x%.1f, peak memory x%.1f" % (c0, c1, c1 / c0, s1 / s0, p1 / p0))
PY
