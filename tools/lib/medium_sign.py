"""Signing the programs of a medium with osslsigncode.

Which files are launchers, and which carry a signature, the checker says
(PelmoraCheck --print programs); this module signs and checks signatures.

A signature "holds" when the digest it carries equals the digest of the
file's content now, as osslsigncode verify computes both: that is what
packing after signing breaks (it rewrites the resources under the
signature). Whether the certificate chains to an authority Windows trusts
is not checked here: a test certificate of a private authority must pass,
and a vendor's certificate is the author's choice.

The password is the first line of the password file, without its line
end. It reaches osslsigncode through a pipe (-readpass -), never on a
command line, where any user could read it with ps.
"""

import os
import re
import subprocess

DIGEST = re.compile(r"^(Current|Calculated) message digest\s*:\s*([0-9A-Fa-f]+)", re.MULTILINE)


class SignError(Exception):
    pass


def first_line(path):
    """The password: the first line of the file, without CR LF or LF."""
    with open(path, "rb") as file:
        line = file.readline()
    return line.rstrip(b"\n").rstrip(b"\r")


def signature_holds(path):
    """True when the file's signatures' digests match its content."""
    done = subprocess.run(["osslsigncode", "verify", "-ignore-cdp", "-ignore-crl", "-in", path],
                          capture_output=True, text=True, errors="replace", stdin=subprocess.DEVNULL)
    found = DIGEST.findall(done.stdout + done.stderr)
    current = [d.upper() for kind, d in found if kind == "Current"]
    calculated = [d.upper() for kind, d in found if kind == "Calculated"]
    return bool(current) and current == calculated


def sign(path, cert, password, program_name, timestamp, log):
    """Signs the file in place; the signed file must then verify."""
    signed = path + ".signed"
    command = ["osslsigncode", "sign", "-pkcs12", cert, "-readpass", "-", "-h", "sha256", "-n", program_name]
    if timestamp:
        command += ["-ts", timestamp]
    command += ["-in", path, "-out", signed]
    done = subprocess.run(command, input=password + b"\n", capture_output=True)
    log.write(done.stdout + done.stderr)
    if done.returncode != 0:
        raise SignError(f"osslsigncode sign failed (exit code {done.returncode})", done.stdout + done.stderr)
    if not signature_holds(signed):
        raise SignError("the signature osslsigncode wrote does not match the file", b"")
    os.replace(signed, path)
