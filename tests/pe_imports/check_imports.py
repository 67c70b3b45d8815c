#!/usr/bin/env python3
"""check_imports.py OBJDUMP CATALOG ALLOWED PE_FILE

Reads the import table of a built PE file (OBJDUMP -p) and fails on any
imported function that is not on the file's allowed list, that the catalog
has no facts for, or that the catalog says the oldest systems the file must
load on lack. The allowed list's first line names that floor:
"floor: nt4" (Windows 95 and NT 4.0) or "floor: nt3.51" (also NT 3.51).
Every DLL the file imports from must be a system DLL of every named Windows:
the catalog names each with a line "dll NAME source", and the check refuses
an import from any other DLL (a C runtime DLL, a compiler's runtime, a
library beside the program) before it looks at the function.
"""
import re
import subprocess
import sys

NT_ORDER = {"3.1": 0, "3.5": 1, "3.51": 2, "4.0": 3, "5.0": 4, "5.1": 5, "6.0": 6, "none": 99}
FLOORS = {"nt4": "4.0", "nt3.51": "3.51"}
# Windows 95 states: "yes" (implemented), "stub" (exported, so the file
# loads, but the call fails; allowed only with a note on why that is safe),
# "no" (absent: the loader refuses the file).
WIN95_STATES = ("yes", "stub", "no")


def read_catalog(path):
    sources, rows, errors, dlls = {}, {}, [], {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("source "):
                key, _, text = line[len("source "):].partition(" ")
                sources[key] = text.strip()
                continue
            if line.startswith("dll "):
                fields = line[len("dll "):].split()
                if len(fields) != 2:
                    errors.append(f"{path}:{number}: expected 'dll NAME source'")
                    continue
                dlls[fields[0].upper()] = (fields[1], number)
                continue
            fields = [x.strip() for x in line.split("|")]
            if len(fields) < 5:
                errors.append(f"{path}:{number}: expected DLL | function | Windows 95 | NT | source [| note]")
                continue
            dll, function, win95, nt, source = fields[:5]
            note = fields[5] if len(fields) > 5 else ""
            if win95 not in WIN95_STATES:
                errors.append(f"{path}:{number}: Windows 95 state '{win95}' is not one of {WIN95_STATES}")
            if nt not in NT_ORDER:
                errors.append(f"{path}:{number}: NT version '{nt}' unknown")
            if win95 == "stub" and not note:
                errors.append(f"{path}:{number}: {function} is a stub on Windows 95; say why calling it is safe")
            rows[(dll.upper(), function)] = (win95, nt, source, note, number)
    for (dll, function), (_, _, source, _, number) in rows.items():
        if source not in sources:
            errors.append(f"{path}:{number}: {dll}!{function} names source '{source}', which the catalog does not define")
    for dll, (source, number) in dlls.items():
        if source not in sources:
            errors.append(f"{path}:{number}: DLL {dll} names source '{source}', which the catalog does not define")
    return rows, dlls, errors


def read_allowed(path):
    floor, allowed = None, set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("floor:"):
                floor = line.split(":", 1)[1].strip()
                continue
            dll, _, function = line.partition("!")
            allowed.add((dll.strip().upper(), function.strip()))
    return floor, allowed


def read_imports(objdump, pe_file):
    text = subprocess.run([objdump, "-p", pe_file], check=True, capture_output=True, text=True).stdout
    imports, dll = [], None
    in_imports = False
    for line in text.splitlines():
        if line.startswith("The Import Tables"):
            in_imports = True
            continue
        if in_imports and line and not line[0].isspace():
            break  # the next section of objdump's report
        match = re.match(r"\s*DLL Name: (\S+)", line)
        if match:
            dll = match.group(1).upper()
            if dll.endswith(".DLL"):
                dll = dll[: -len(".DLL")]
            continue
        # "\t<hint-rva>\t  <hint> <name>" for a name; ordinal imports have no name.
        match = re.match(r"\t[0-9a-f]+\t\s*(\d+)\s+(\S+)?\s*$", line)
        if match and dll:
            imports.append((dll, match.group(2) or f"<ordinal {match.group(1)}>"))
    return imports


def main(argv):
    objdump, catalog_path, allowed_path, pe_file = argv[1:5]
    catalog, system_dlls, errors = read_catalog(catalog_path)
    floor, allowed = read_allowed(allowed_path)
    if floor not in FLOORS:
        errors.append(f"{allowed_path}: first entry must be 'floor: nt4' or 'floor: nt3.51'")
        floor = "nt4"
    oldest_nt = FLOORS[floor]
    imports = read_imports(objdump, pe_file)
    if not imports:
        errors.append(f"{pe_file}: no imports found; objdump's format may have changed")
    foreign = sorted({dll for dll, _ in imports if dll not in system_dlls})
    for dll in foreign:
        errors.append(f"{pe_file} imports from {dll}, which is not a system DLL of every named Windows (no 'dll' line in {catalog_path})")
    for dll, function in imports:
        name = f"{dll}!{function}"
        if dll in foreign:
            continue
        if (dll, function) not in allowed:
            errors.append(f"{name} is imported but not on {allowed_path}: review it, add it to the catalog with its oldest systems and a source, then allow it")
            continue
        facts = catalog.get((dll, function))
        if facts is None:
            errors.append(f"{name} is allowed but the catalog has no facts for it")
            continue
        win95, nt, source, note, _ = facts
        if win95 == "no":
            errors.append(f"{name} does not exist on Windows 95 ({source}): look it up at run time instead")
        if NT_ORDER[nt] > NT_ORDER[oldest_nt]:
            errors.append(f"{name} needs Windows NT {nt} ({source}), but this file must load on NT {oldest_nt}")
    stale = allowed - set(imports)
    for dll, function in sorted(stale):
        print(f"note: {dll}!{function} is allowed but no longer imported")
    for error in errors:
        print(f"FAILED: {error}")
    if not errors:
        print(f"{pe_file}: {len(imports)} imports from system DLLs, all allowed and present on Windows 95 and NT {oldest_nt}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
