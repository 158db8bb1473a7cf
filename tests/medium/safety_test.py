#!/usr/bin/env python3
"""tools/make-medium.sh against what must never happen to an author's files:
the medium deleted or written into, files from outside the medium put onto
the disc, a value taken for an option, a launcher with a broken signature
shipped, names Windows cannot hold written, and a failed run leaving half
a result behind or changing an older one.

    safety_test.py DEMO_MEDIUM PELMORA.EXE PELMORACHECK WORK_FOLDER

MAKE_MEDIUM names another make-medium command to run the cases against.
Each case is a small copy of the demo medium with one change; a case that
must stop checks that nothing was written and nothing older was changed.
"""

import hashlib
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MEDIUM, EXE, CHECKER, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
COMMAND = os.environ.get("MAKE_MEDIUM", os.path.join(ROOT, "tools", "make-medium.sh"))
ENV = dict(os.environ, PELMORA_EXE=EXE, PELMORA_CHECK=CHECKER)
failures = []


def fail(case, text):
    failures.append(case)
    print(f"FAILED: {case}: {text}")


def run(args, timeout=120):
    try:
        done = subprocess.run([COMMAND] + args, env=ENV, capture_output=True, text=True, timeout=timeout,
                              errors="replace")
        return done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired:
        return "timeout", ""


def tree(folder):
    """Every entry under folder (links not followed) with what identifies it."""
    result = {}
    if not os.path.lexists(folder):
        return result
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(top, name)
            key = os.path.relpath(path, folder)
            if os.path.islink(path):
                result[key] = "link " + os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as file:
                    result[key] = hashlib.sha256(file.read()).hexdigest()
            else:
                result[key] = "folder"
    return result


def fresh(name):
    """A copy of the demo medium, and an output folder, for one case."""
    base = os.path.join(WORK, name)
    shutil.rmtree(base, ignore_errors=True)
    medium = os.path.join(base, "medium")
    shutil.copytree(MEDIUM, medium)
    return base, medium, os.path.join(base, "out")


def nothing_new(case, out, before):
    after = tree(out)
    if after != before:
        added = sorted(set(after) - set(before))
        changed = sorted(k for k in before if after.get(k) != before[k])
        fail(case, f"the output folder changed: new {added[:8]}, changed or gone {changed[:8]}")


# --- The medium, reached as an output or through a link: it must stay as
# it is, and nothing is written into it.
def medium_cases():
    # The folder a run made, made again.
    base, medium, out = fresh("again-into-itself")
    code, log = run([medium, out, "--label", "DISC"])
    if code != 0:
        return fail("again-into-itself", f"the first run exited with {code}:\n{log}")
    made = os.path.join(out, "DISC")
    with open(os.path.join(made, "Edited.txt"), "w") as file:
        file.write("the author's edit\n")
    rows = [
        # (case, medium, output, label) for media that are, or lie in, an output
        ("OUT/LABEL made into OUT as LABEL", made, out, "DISC"),
        ("OUT/LABEL made into another OUT", made, os.path.join(base, "elsewhere"), "DISC"),
        ("OUT/LABEL made into OUT as another label", made, out + "/", "OTHER"),
    ]
    for case, source, target, label in rows:
        before = tree(out)
        code, log = run([source, target, "--label", label])
        if code != 2:
            fail(case, f"exit code, expected 2, actual {code}:\n{log}")
        nothing_new(case, out, before)
        if not os.path.exists(os.path.join(made, "Edited.txt")):
            fail(case, "the medium's own file Edited.txt is gone")
            break


def output_cases():
    # OUT_DIR given through a link into the medium, and OUT_DIR around
    # the medium.
    base, medium, out = fresh("link-into-medium")
    os.mkdir(os.path.join(medium, "sub"))
    os.symlink(os.path.join(medium, "sub"), os.path.join(base, "out-link"))
    before = tree(medium)
    for case, target in [("OUT_DIR is a link into the medium", os.path.join(base, "out-link")),
                         ("OUT_DIR is the medium's parent", base),
                         ("OUT_DIR is the medium", medium)]:
        code, log = run([medium, target, "--label", "LINKED"])
        if code != 2:
            fail(case, f"exit code, expected 2, actual {code}:\n{log}")
        if tree(medium) != before:
            fail(case, "the medium folder was written into")
            shutil.rmtree(medium)
            shutil.copytree(MEDIUM, medium)
            os.mkdir(os.path.join(medium, "sub"))
            before = tree(medium)


# --- Links: those that leave the medium are refused, each named; those
# that stay inside are copied as files.
def link_cases():
    rows = [
        # (case, link name in the medium, its target, relative to the case)
        ("a link to a folder beside the medium", "extras", "../private"),
        ("a link to a file beside the medium", "key.pem", "../private/key.pem"),
        ("an absolute link out", "abs", "@/private"),
        ("a link to the medium's parent", "up", ".."),
        ("a link deep inside to outside", "icons/more", "../../private"),
        ("a link to nothing", "gone", "../no-such-file"),
        # (a make-medium that follows these two copies the whole system)
        ("a link to /", "root", "/"),
        ("a link to the home folder", "home", os.path.expanduser("~")),
    ]
    for case, name, target in rows:
        base, medium, out = fresh("link")
        os.mkdir(os.path.join(base, "private"))
        with open(os.path.join(base, "private", "key.pem"), "w") as file:
            file.write("PRIVATE KEY\n")
        os.symlink(target.replace("@", base), os.path.join(medium, name))
        code, log = run([medium, out, "--label", "LINKS"], timeout=60)
        if code != 1:
            fail(case, f"exit code, expected 1, actual {code}:\n{log}")
        if name not in log:
            fail(case, f"the link {name} is not named:\n{log}")
        nothing_new(case, out, {})

    base, medium, out = fresh("inner-link")
    os.symlink("Readme.txt", os.path.join(medium, "Liesmich.txt"))
    os.symlink("../icons", os.path.join(medium, "Setup", "icons"))
    code, log = run([medium, out, "--label", "INNER"])
    if code != 0:
        fail("links inside the medium", f"exit code, expected 0, actual {code}:\n{log}")
    copy = os.path.join(out, "INNER")
    for name in ["Liesmich.txt", "Setup/icons/Tools.ico"]:
        path = os.path.join(copy, name)
        if os.path.islink(path) or not os.path.isfile(path):
            fail("links inside the medium", f"{name} is not copied as a file")

    base, medium, out = fresh("fifo")
    os.mkfifo(os.path.join(medium, "pipe"))
    code, log = run([medium, out, "--label", "FIFO"], timeout=60)
    if code != 1 or "pipe" not in log:
        fail("a FIFO in the medium", f"expected exit 1 naming it, actual {code}:\n{log}")
    nothing_new("a FIFO in the medium", out, {})


# --- Values are data: labels, paths with spaces, dashes and newlines.
def value_cases():
    base, medium, out = fresh("labels")
    for label in ["-DISC", "-", "--help", "a b", "DISC\n", ""]:
        code, log = run([medium, out, "--label", label])
        if code != 2:
            fail(f"label {label!r}", f"exit code, expected 2, actual {code}:\n{log}")
        nothing_new(f"label {label!r}", out, {})
    for case, args in [("--program-name without --sign", ["--program-name", "Setup"]),
                       ("--label without its value", ["--label"])]:
        code, log = run([medium, out] + args)
        if code != 2:
            fail(case, f"exit code, expected 2, actual {code}:\n{log}")
        nothing_new(case, out, {})
    code, log = run([medium, out, "--label", "-DISC"])
    if '"-"' not in log:
        fail("label -DISC", f"the message does not say a label must not start with \"-\":\n{log}")

    base = os.path.join(WORK, "odd paths")
    shutil.rmtree(base, ignore_errors=True)
    medium = os.path.join(base, "-my medium\nnew")
    shutil.copytree(MEDIUM, medium)
    shutil.copy(os.path.join(medium, "Readme.txt"), os.path.join(medium, "-n Read me 'now'.txt"))
    out = os.path.join(base, "-out dir")
    code, log = run([medium, out, "--label", "ODD-1"])
    if code != 0:
        fail("paths with spaces, dashes and newlines", f"exit code, expected 0, actual {code}:\n{log}")
    elif not os.path.isfile(os.path.join(out, "ODD-1", "-n Read me 'now'.txt")):
        fail("paths with spaces, dashes and newlines", "the file with an odd name is not on the folder")
    else:
        check = subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=out, capture_output=True, text=True)
        if check.returncode != 0:
            fail("paths with spaces, dashes and newlines", f"sha256sum -c SHA256SUMS:\n{check.stdout}{check.stderr}")


# --- Names Windows cannot hold: refused before anything is written, each
# named with its reason.
def name_cases():
    names = ["a*b.txt", "a?b.txt", "a:b.txt", "a\\b.txt", "a|b.txt", "a<b.txt", "a>b.txt", 'a"b.txt',
             "ends.", "ends ", "CON", "nul.txt", "Prn", "aux.tar.gz", "COM1", "com9.log", "LPT1", "lpt9.txt",
             "bell\x07.txt", "new\nline.txt", "Setup/CON", "Setup/tab\there.txt"]
    for name in names:
        base, medium, out = fresh("names")
        path = os.path.join(medium, name)
        if name == "Setup/CON":
            os.mkdir(path)
            path = os.path.join(path, "inside.txt")
        with open(path, "w") as file:
            file.write("x\n")
        code, log = run([medium, out, "--label", "NAMES"])
        case = f"the name {name!r}"
        if code != 1:
            fail(case, f"exit code, expected 1, actual {code}:\n{log}")
        shown = name.split("/")[-1].replace("\n", "\\n").replace("\x07", "\\x07").replace("\t", "\\t")
        if shown not in log or "Windows" not in log:
            fail(case, f"not named as a name Windows cannot hold:\n{log}")
        nothing_new(case, out, {})


# --- Signing: a broken signature is no signature, the password is the
# first line, and a failed signing leaves nothing and changes nothing.
def make_pki(pki):
    os.makedirs(pki)
    run_in = lambda *a: subprocess.run(list(a), cwd=pki, capture_output=True, check=True)  # noqa: E731
    with open(os.path.join(pki, "signer.ext"), "w") as file:
        file.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=codeSigning\n")
    with open(os.path.join(pki, "password"), "w") as file:
        file.write("medium test password\n")
    run_in("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
           "-days", "2", "-subj", "/CN=Medium Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
           "-addext", "keyUsage=critical,keyCertSign")
    run_in("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "signer.key", "-out", "signer.csr",
           "-subj", "/CN=Medium Test Signer")
    run_in("openssl", "x509", "-req", "-in", "signer.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
           "-days", "2", "-extfile", "signer.ext", "-out", "signer.pem")
    run_in("openssl", "pkcs12", "-export", "-inkey", "signer.key", "-in", "signer.pem", "-certfile", "ca.pem",
           "-out", "signer.p12", "-passout", "file:password")


def sign_cases():
    pki = os.path.join(WORK, "pki")
    shutil.rmtree(pki, ignore_errors=True)
    try:
        make_pki(pki)
    except subprocess.CalledProcessError as error:
        return fail("certificates", f"openssl failed: {error.stderr.decode(errors='replace')}")
    p12 = os.path.join(pki, "signer.p12")

    # A launcher signed, then changed (as packing it again does): its
    # signature no longer matches its content.
    base, medium, out = fresh("packed-after-signing")
    launcher = os.path.join(medium, "Setup", "QuellonInstaller.exe")
    with open(os.path.join(pki, "password")) as file:
        password = file.readline().rstrip("\n")
    subprocess.run(["osslsigncode", "sign", "-pkcs12", p12, "-pass", password, "-h", "sha256",
                    "-in", launcher, "-out", launcher + ".signed"], capture_output=True, check=True)
    with open(launcher + ".signed", "rb") as file:
        data = bytearray(file.read())
    data[0x600] ^= 0xFF  # in the first section, under the signature's digest
    with open(launcher, "wb") as file:
        file.write(data)
    os.remove(launcher + ".signed")
    code, log = run([medium, out, "--label", "PACKED", "--sign", p12, "--password-file", os.path.join(pki, "password")])
    if code != 1:
        fail("a launcher packed after signing", f"exit code, expected 1, actual {code}:\n{log}")
    if "Setup/QuellonInstaller.exe: packed after signing: sign it again" not in log:
        fail("a launcher packed after signing", f"not reported as packed after signing:\n{log}")
    nothing_new("a launcher packed after signing", out, {})

    # The password file's first line is the password, whatever follows it.
    rows = [("a second line", "medium test password\nsecond line\n"),
            ("CR LF", "medium test password\r\n"),
            ("no line end", "medium test password")]
    for case, text in rows:
        base, medium, out = fresh("password")
        password_file = os.path.join(base, "password file")
        with open(password_file, "w", newline="") as file:
            file.write(text)
        code, log = run([medium, out, "--label", "PASS", "--sign", p12, "--password-file", password_file])
        if code != 0:
            fail(f"password file with {case}", f"exit code, expected 0, actual {code}:\n{log}")
            continue
        # Without --program-name the signature names the label.
        verified = subprocess.run(["osslsigncode", "verify", "-in", os.path.join(out, "PASS", "Pelmora.exe")],
                                  capture_output=True, text=True)
        if "Text description: PASS\n" not in verified.stdout:
            fail(f"password file with {case}", f"the signature does not name the label:\n{verified.stdout}")

    # A wrong password: nothing new, and the result of an earlier run of the
    # same label and of another label stays exactly as it was.
    base, medium, out = fresh("wrong-password")
    wrong = os.path.join(base, "wrong")
    with open(wrong, "w") as file:
        file.write("not the password\n")
    for label in ["OLD", "KEPT"]:
        code, log = run([medium, out, "--label", label])
        if code != 0:
            return fail("wrong password", f"an earlier run exited with {code}:\n{log}")
    for label in ["NEW", "OLD"]:
        before = tree(out)
        code, log = run([medium, out, "--label", label, "--sign", p12, "--password-file", wrong])
        if code != 1:
            fail(f"wrong password for {label}", f"exit code, expected 1, actual {code}:\n{log}")
        nothing_new(f"wrong password for {label}", out, before)

    # Ctrl-C while the medium is being made leaves nothing new.
    base, medium, out = fresh("interrupted")
    with open(os.path.join(medium, "big.bin"), "wb") as file:
        file.write(os.urandom(1 << 20) * 40)
    process = subprocess.Popen([COMMAND, medium, out, "--label", "STOPPED", "--sign", p12, "--password-file",
                                os.path.join(pki, "password")], env=ENV, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, start_new_session=True)
    for line in process.stdout:
        if "folder" in line:
            time.sleep(0.3)
            os.killpg(process.pid, signal.SIGINT)
            break
    process.communicate(timeout=60)
    if process.returncode == 0:
        fail("Ctrl-C", "the run ended before it was interrupted, or ignored it")
    left = [name for name in os.listdir(out) if name != ".make-medium"] if os.path.isdir(out) else []
    if left:
        fail("Ctrl-C", f"left behind in the output folder: {left}")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    for group in [medium_cases, output_cases, link_cases, value_cases, name_cases, sign_cases]:
        group()
    if failures:
        print(f"{len(set(failures))} cases failed")
        return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
