#!/usr/bin/env python3
"""check_shipped_file.py OBJDUMP PE_FILE

Checks a shipped file as the installation image holds it: it has no TLS
directory (Windows 95 and Win32s refuse to load a DLL with static TLS, and
the files' runtime needs none), no symbol table and no debug sections (the
symbols are kept apart, in PE_FILE.debug, which a .gnu_debuglink section
names, so that a crash address can still be read), and it is a
GUI-subsystem image. Exits 1 naming each fault, 2 when the file cannot be
read.
"""
import os
import struct
import subprocess
import sys

TLS_DIRECTORY = 9
SUBSYSTEM_GUI = 2


def read_headers(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"MZ":
        raise OSError(f"{path} is not a PE file")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise OSError(f"{path} is not a PE file")
    symbols = struct.unpack_from("<I", data, pe + 16)[0]
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x10B:
        raise OSError(f"{path} is not a 32-bit PE image")
    subsystem = struct.unpack_from("<H", data, optional + 68)[0]
    directory_count = struct.unpack_from("<I", data, optional + 92)[0]
    tls = (0, 0)
    if directory_count > TLS_DIRECTORY:
        tls = struct.unpack_from("<II", data, optional + 96 + 8 * TLS_DIRECTORY)
    return symbols, subsystem, tls


def section_names(objdump, path):
    text = subprocess.run([objdump, "-h", path], check=True, capture_output=True, text=True).stdout
    names = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0].isdigit():
            names.append(fields[1])
    return names


def debuglink(objdump, path):
    result = subprocess.run([objdump, "-s", "-j", ".gnu_debuglink", path], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    raw = bytearray()
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 2 and all(c in "0123456789abcdef" for c in fields[0]) and len(fields[0]) >= 4:
            for word in fields[1:5]:
                if all(c in "0123456789abcdef" for c in word):
                    raw += bytes.fromhex(word)
    name = bytes(raw).split(b"\0", 1)[0].decode("ascii", "replace")
    return name or None


def main(argv):
    objdump, path = argv[1:3]
    try:
        symbols, subsystem, tls = read_headers(path)
        sections = section_names(objdump, path)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"FAILED: {error}")
        return 2
    faults = []
    if tls != (0, 0):
        faults.append(f"it has a TLS directory (at {tls[0]:#x}, {tls[1]} bytes)")
    if symbols != 0:
        faults.append(f"it has a symbol table ({symbols} symbols): strip it")
    debug = [name for name in sections if name.startswith(".debug") or name.startswith(".zdebug")]
    if debug:
        faults.append(f"it has debug sections ({', '.join(debug)}): strip it")
    if subsystem != SUBSYSTEM_GUI:
        faults.append(f"its subsystem is {subsystem}, not the GUI subsystem ({SUBSYSTEM_GUI})")
    link = debuglink(objdump, path) if ".gnu_debuglink" in sections else None
    if link is None:
        faults.append("it names no symbol file (.gnu_debuglink)")
    elif not os.path.exists(os.path.join(os.path.dirname(path), link)):
        faults.append(f"its symbol file {link} is not beside it")
    for fault in faults:
        print(f"FAILED: {path}: {fault}")
    if not faults:
        print(f"{path}: no TLS directory, no symbols, no debug sections, GUI subsystem, symbols in {link}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
