#!/usr/bin/env python3
"""Marks a Windows program to run from the swap file when started from
removable or network media (IMAGE_FILE_REMOVABLE_RUN_FROM_SWAP and
IMAGE_FILE_NET_RUN_FROM_SWAP). Windows then copies the whole image into the
swap file at start, so the disc can be changed while the program runs: the
menu program waits on the first disc while a multi-disc setup asks for the
next one. GNU ld has no switch for these flags, so the build sets them
after linking.

usage: SwapRun.py PROGRAM.exe
"""
import struct
import sys

REMOVABLE_RUN_FROM_SWAP = 0x0400
NET_RUN_FROM_SWAP = 0x0800


def main(path):
    with open(path, "r+b") as f:
        dos = f.read(64)
        if len(dos) < 64 or dos[:2] != b"MZ":
            sys.exit(f"{path}: not a Windows program (no MZ header)")
        pe = struct.unpack_from("<I", dos, 0x3C)[0]
        f.seek(pe)
        head = f.read(24)
        if len(head) < 24 or head[:4] != b"PE\0\0":
            sys.exit(f"{path}: not a Windows program (no PE header)")
        # The characteristics are the last field of the 20-byte file header,
        # which follows the 4-byte signature.
        offset = pe + 4 + 18
        characteristics = struct.unpack_from("<H", head, 4 + 18)[0]
        characteristics |= REMOVABLE_RUN_FROM_SWAP | NET_RUN_FROM_SWAP
        f.seek(offset)
        f.write(struct.pack("<H", characteristics))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
