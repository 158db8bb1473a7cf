#!/usr/bin/env python3
"""Prints which of the given files are setup launchers, or signed programs.

    pe_files.py launchers FILE...
    pe_files.py signed FILE...

A launcher is a Windows program whose resources hold, among the raw-data
resources (RT_RCDATA), both the launcher's mark QUELLONLAUNCHER and its
payload APPDATA: every QuellonInstaller.exe the build makes, and every
launcher QuellonPack has written, whatever the file is called. The names are
read from the program's resource directory, not searched for in its bytes,
so a setup program that merely mentions them is no launcher. tools/make-
medium.sh signs the launchers this finds.

A signed program is a Windows program with a certificate table (the
Authenticode signature that signing tools append); tools/make-medium.sh
leaves those as they are.

Each path found is printed on a line of its own; files that are no Windows
program, or whose headers are cut short, are skipped silently.
Only the standard library is used.
"""

import mmap
import struct
import sys

RT_RCDATA = 10
MARK = "QUELLONLAUNCHER"
PAYLOAD = "APPDATA"
RESOURCE_DIRECTORY = 2  # indexes in the optional header's data directories
CERTIFICATE_TABLE = 4


class Truncated(Exception):
    pass


def u16(data, offset):
    if offset < 0 or offset + 2 > len(data):
        raise Truncated()
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    if offset < 0 or offset + 4 > len(data):
        raise Truncated()
    return struct.unpack_from("<I", data, offset)[0]


def sections(data, pe):
    """(virtual address, virtual size, raw offset, raw size) of each section."""
    count = u16(data, pe + 6)
    optional_size = u16(data, pe + 20)
    table = pe + 24 + optional_size
    result = []
    for i in range(count):
        entry = table + 40 * i
        result.append((u32(data, entry + 12), u32(data, entry + 8), u32(data, entry + 20), u32(data, entry + 16)))
    return result


def file_offset(rva, section_list):
    for address, size, raw, raw_size in section_list:
        if address <= rva < address + max(size, raw_size):
            return raw + rva - address
    raise Truncated()


def data_directory(data, index):
    """(address, size) of a data directory of the program, or None when the
    file is no Windows program or has no such directory."""
    if data[:2] != b"MZ":
        return None
    pe = u32(data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    optional = pe + 24
    magic = u16(data, optional)
    if magic == 0x10B:  # PE32
        count, directories = optional + 92, optional + 96
    elif magic == 0x20B:  # PE32+
        count, directories = optional + 108, optional + 112
    else:
        return None
    if u32(data, count) <= index:
        return None
    address, size = u32(data, directories + 8 * index), u32(data, directories + 8 * index + 4)
    return (address, size) if address and size else None


def resource_names(data):
    """The names of the program's RT_RCDATA resources, in capitals."""
    directory = data_directory(data, RESOURCE_DIRECTORY)
    if directory is None:
        return set()
    root = file_offset(directory[0], sections(data, u32(data, 0x3C)))

    def entries(directory):
        named = u16(data, directory + 12)
        numbered = u16(data, directory + 14)
        for i in range(named + numbered):
            entry = directory + 16 + 8 * i
            yield u32(data, entry), u32(data, entry + 4)

    def name_of(name_field):
        if not name_field & 0x80000000:
            return None  # a numbered entry
        at = root + (name_field & 0x7FFFFFFF)
        length = u16(data, at)
        raw = data[at + 2:at + 2 + 2 * length]
        if len(raw) != 2 * length:
            raise Truncated()
        return raw.decode("utf-16-le", "replace").upper()

    names = set()
    for type_field, type_target in entries(root):
        if type_field != RT_RCDATA or not type_target & 0x80000000:
            continue
        for name_field, _ in entries(root + (type_target & 0x7FFFFFFF)):
            name = name_of(name_field)
            if name is not None:
                names.add(name)
    return names


def is_launcher(data):
    return {MARK, PAYLOAD} <= resource_names(data)


def is_signed(data):
    # The certificate table's address is a file offset, not a memory one.
    return data_directory(data, CERTIFICATE_TABLE) is not None


def matches(path, test):
    try:
        # Mapped, not read: a launcher can carry a payload of gigabytes,
        # and only its headers and resource directory are looked at.
        with open(path, "rb") as file, mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as data:
            return test(data)
    except (OSError, ValueError, Truncated, struct.error):
        return False


def main(args):
    tests = {"launchers": is_launcher, "signed": is_signed}
    if not args or args[0] not in tests:
        print("usage: pe_files.py launchers|signed FILE...", file=sys.stderr)
        return 2
    for path in args[1:]:
        if matches(path, tests[args[0]]):
            print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
