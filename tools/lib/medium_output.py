"""What make-medium writes into OUT_DIR, and how it gets there.

Everything is made in a work folder inside OUT_DIR (the same file system,
so the results move into place by renaming) and moved only after the last
check passed. The move itself runs with Ctrl-C held back: the labels'
list first (so what follows is known as make-medium's own), then each old
result aside and the new one in, then SHA256SUMS. Any failure before that
removes the work folder, and an OUT_DIR this run created, and nothing
else.
"""

import contextlib
import hashlib
import os
import shutil
import signal
import subprocess
import tempfile

STOPS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


class Failure(Exception):
    def __init__(self, message, lines=()):
        super().__init__(message)
        self.lines = list(lines)


def say(text):
    print(f"make-medium: {text}")


def size_of(count):
    """'1.2 MB' for a byte count, as the progress lines show sizes."""
    value, unit = float(count), ""
    for next_unit in ("K", "M", "G", "T"):
        if value < 1000:
            break
        value, unit = value / 1000, next_unit
    return f"{value:.1f} {unit}B"


class Outputs:
    """The names a run writes in OUT_DIR, and the work folder it makes
    them in."""

    def __init__(self, out, label):
        self.out, self.label = out, label
        self.names = [label, f"{label}.zip", f"{label}.iso"]
        self.committed = False

    def final(self, name):
        return os.path.join(self.out, name)

    def check_ours(self, made):
        """Only what make-medium wrote before may be replaced."""
        if any(os.path.lexists(self.final(n)) for n in self.names) and self.label not in made:
            raise Failure(f"{self.final(self.label)}, {self.label}.iso or {self.label}.zip is there already and was "
                          "not made by make-medium.sh: remove it or choose another OUT_DIR or --label")
        if os.path.lexists(self.final("SHA256SUMS")) and not os.path.isfile(self.final(".make-medium")):
            raise Failure(f"{self.final('SHA256SUMS')} is there already and was not made by make-medium.sh: "
                          "choose another OUT_DIR")

    @contextlib.contextmanager
    def work_folder(self):
        created = []
        path = self.out
        while not os.path.isdir(path):
            created.append(path)
            path = os.path.dirname(path)
        try:
            os.makedirs(self.out, exist_ok=True)
            work = tempfile.mkdtemp(prefix=".make-medium-work-", dir=self.out)
        except OSError as error:
            raise Failure(f"cannot write into {self.out}: {error.strerror}")
        try:
            yield work
        finally:
            signal.pthread_sigmask(signal.SIG_BLOCK, STOPS)
            try:
                shutil.rmtree(work, ignore_errors=True)
                for folder in created:
                    with contextlib.suppress(OSError):
                        os.rmdir(folder)  # only if it stayed empty
            finally:
                if not self.committed:
                    signal.pthread_sigmask(signal.SIG_UNBLOCK, STOPS)


def make_image(work, disc, label, outputs, count, quietly):
    """The archive and the image; each line is printed before its step, so
    a long one never looks hung."""
    zip_path, iso = os.path.join(work, f"{label}.zip"), os.path.join(work, f"{label}.iso")
    say(f"writing {label}.zip from {count} files ...")
    quietly(["zip", "-r", "-X", "-q", zip_path, "."], cwd=disc)
    say(f"  {outputs.final(label + '.zip')}: {size_of(os.path.getsize(zip_path))}")
    say(f"writing {label}.iso (ISO 9660, Joliet, Rock Ridge; volume label {label}) ...")
    quietly(["xorriso", "-as", "mkisofs", "-r", "-J", "-joliet-long", "-iso-level", "3", "-V", label,
             "-o", iso, disc])
    size = os.path.getsize(iso)
    fits = "fits a 650 MB CD-R"
    if size > 4700000000:
        fits = "larger than a single-layer DVD (4.7 GB)"
    elif size > 737280000:
        fits = "needs a DVD (larger than a 700 MB CD-R)"
    elif size > 681574400:
        fits = "fits a 700 MB CD-R"
    say(f"  {outputs.final(label + '.iso')}: {size_of(size)} ({fits})")


def unquote(line):
    """A name as xorriso -find prints it: quoted, a quote inside as '"'"'."""
    if line.startswith("'") and line.endswith("'"):
        line = line[1:-1]
    return line.replace("'\"'\"'", "'").lstrip("/")


def differences(expected, actual, theirs):
    lines = [f"  folder:  {n}" for n in sorted(set(expected) - set(actual))]
    return lines + [f"  {theirs}: {n}" for n in sorted(set(actual) - set(expected))]


def verify(work, disc, label, files, quietly):
    zip_path, iso = os.path.join(work, f"{label}.zip"), os.path.join(work, f"{label}.iso")
    say("verifying the image and the archive against the folder ...")
    listing = subprocess.run(["xorriso", "-read_fs", "norock", "-indev", iso, "-find", "/", "-type", "f"],
                             capture_output=True, text=True, errors="replace").stdout
    joliet = sorted(unquote(line) for line in listing.splitlines() if line)
    if joliet != files:
        raise Failure("verification failed (a name too long for Joliet, 103 characters at most?)",
                      ["make-medium: the image's Joliet names (what Windows shows) differ from the folder's:"]
                      + differences(files, joliet, "image: "))
    # Ownership, permissions and times differ on purpose (the image has
    # read-only files of no owner); names and contents must not.
    compared = subprocess.run(["xorriso", "-indev", iso, "-compare_r", disc, "/"], capture_output=True, text=True,
                              errors="replace")
    ignored = (": st_mode ", ": st_uid ", ": st_gid ", "time :")
    found = [line for line in (compared.stdout + compared.stderr).splitlines()
             if line[:3] in ("- '", "d '", "? '") and not any(i in line for i in ignored)]
    if found:
        raise Failure("verification failed: the image differs from the folder", ["  " + f for f in found])
    names = sorted(n for n in quietly(["unzip", "-Z1", zip_path]).splitlines() if n and not n.endswith("/"))
    if names != files:
        raise Failure("verification failed: the archive's names differ from the folder's",
                      differences(files, names, "archive:"))
    quietly(["unzip", "-tq", zip_path])
    say(f"  {len(files)} files each: names and contents as in the folder")


def digest(path):
    sha = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            sha.update(block)
    return sha.hexdigest()


def sums_lines(out, work, label, files):
    """SHA256SUMS for "cd OUT_DIR && sha256sum -c": the lines of other
    labels made into OUT_DIR stay, this label's are new."""
    kept = []
    with contextlib.suppress(FileNotFoundError):
        with open(os.path.join(out, "SHA256SUMS"), encoding="utf-8", errors="surrogateescape") as file:
            for line in file.read().splitlines():
                name = line[66:]
                if line and name not in (f"{label}.iso", f"{label}.zip") and not name.startswith(label + "/"):
                    kept.append(line)
    mine = [f"{digest(os.path.join(work, n))}  {n}" for n in (f"{label}.iso", f"{label}.zip")]
    mine += [f"{digest(os.path.join(work, label, f))}  {label}/{f}" for f in files]
    return kept + mine


def commit(outputs, work, sums):
    """Moves the results into place, old ones aside into the work folder
    (removed after), with Ctrl-C held back until all are in place."""
    with open(os.path.join(work, "SHA256SUMS"), "w", encoding="utf-8", errors="surrogateescape") as file:
        file.write("".join(line + "\n" for line in sums))
    old = os.path.join(work, "old")
    os.mkdir(old)
    # Held back from here to the end of the run: once the first result is
    # in place the run completes (a Ctrl-C during the move is let go at
    # exit, when all is done).
    signal.pthread_sigmask(signal.SIG_BLOCK, STOPS)
    try:
        labels_file = outputs.final(".make-medium")
        with contextlib.suppress(FileNotFoundError):
            shutil.copyfile(labels_file, os.path.join(work, ".make-medium"))
        with open(os.path.join(work, ".make-medium"), "a+", encoding="utf-8") as file:
            file.seek(0)
            if outputs.label not in file.read().splitlines():
                file.write(outputs.label + "\n")
        os.replace(os.path.join(work, ".make-medium"), labels_file)
        for name in outputs.names + ["SHA256SUMS"]:
            if os.path.lexists(outputs.final(name)):
                os.rename(outputs.final(name), os.path.join(old, name))
            os.rename(os.path.join(work, name), outputs.final(name))
    except OSError as error:
        # Puts back what was moved aside, so the old results stay whole.
        for name in outputs.names + ["SHA256SUMS"]:
            if os.path.lexists(os.path.join(old, name)):
                if os.path.lexists(outputs.final(name)):
                    shutil.rmtree(outputs.final(name), ignore_errors=True)
                    with contextlib.suppress(OSError):
                        os.remove(outputs.final(name))
                os.rename(os.path.join(old, name), outputs.final(name))
        raise Failure(f"cannot move the results into {outputs.out}: {error}")
    outputs.committed = True
