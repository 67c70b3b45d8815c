#!/usr/bin/env python3
"""Checks built 32-bit PE files for instructions their processors lack.

check_instructions.py [--objdump PROGRAM] [--floor 386|486] [--simd-functions]
                      FILE...

Disassembles every FILE (an unstripped image: the shipped files' <file>.debug)
and lists each function that uses an instruction newer than the floor:

- --floor 386 (the installers and the uninstaller, the default): nothing of
  the 486 or later: no BSWAP, CMPXCHG, XADD, INVD/WBINVD/INVLPG, CPUID,
  RDTSC, CMPXCHG8B, no CMOV, FCMOV, FCOMI, long NOPs, no MMX or SSE register.
- --floor 486 (the component): the 486's additions are allowed; CPUID (which
  the first 486s lack), RDTSC, CMPXCHG8B, CMOV, FCMOV, FCOMI, long NOPs and
  MMX and SSE registers are not.
- SSE registers (xmm, ymm, zmm) and the SSE instructions that work on other
  registers (prefetch, fences, MXCSR, non-temporal stores, the SSE additions
  to MMX, XGETBV) count at either floor, and so do MMX registers and EMMS.

With --simd-functions, functions whose own name contains "Mmx", "Sse" or
"Avx" may use the instructions after the 486, those named "Sse" or "Avx"
SSE, and those named "Mmx" MMX (but no SSE, not even its additions to MMX):
those are the fast paths that run only after the processor and the system
have been asked. Without it, no function may.
Exits 1 when anything is found, 2 when a file cannot be read or has no
function names to judge by.
"""
import argparse
import re
import subprocess
import sys

SSE_REGISTER = re.compile(r"%[xyz]mm\d")
# MMX: its registers (%mm0 .. %mm7) and the instructions that name none.
MMX_REGISTER = re.compile(r"%mm\d")
MMX_MNEMONICS = {"emms", "femms"}
# SSE and SSE2 instructions that name no xmm register in AT&T syntax, and
# XGETBV, which asks the system's register states for AVX and is an illegal
# instruction where the system has not enabled XSAVE.
SSE_MNEMONICS = {
    "ldmxcsr", "stmxcsr", "prefetchnta", "prefetcht0", "prefetcht1", "prefetcht2",
    "sfence", "lfence", "mfence", "clflush", "movnti", "movntq", "maskmovq",
    "pshufw", "pavgb", "pavgw", "pmaxsw", "pmaxub", "pminsw", "pminub", "pmovmskb",
    "pmulhuw", "psadbw", "pextrw", "pinsrw", "paddq", "psubq", "pmuludq",
    "vzeroupper", "vzeroall", "xgetbv",
}
# The 486's additions to the 386 (mnemonics with or without an operand-size
# suffix), and what came after the 486: the Pentium's CPUID, RDTSC and
# CMPXCHG8B (CPUID is also on late 486s, but not on the first ones), the
# Pentium Pro's CMOV, FCMOV, FCOMI and long NOPs.
I486_MNEMONICS = {"bswap", "cmpxchg", "xadd", "invd", "wbinvd", "invlpg"}
PENTIUM_AND_LATER = {"cpuid", "rdtsc", "rdtscp", "rdpmc", "rdmsr", "wrmsr", "cmpxchg8b", "rsm",
                     "sysenter", "sysexit", "fcomi", "fcomip", "fucomi", "fucomip", "nopl", "nopw"}
P6_PREFIXES = ("cmov", "fcmov")
SUFFIXES = ("b", "w", "l")
FUNCTION_LABEL = re.compile(r"^[0-9a-f]+ <(.+)>:$")
SIMD_NAME = re.compile(r"Mmx|Sse|Avx")
# The fast-path names that may use each kind of instruction (the rest: SIMD_NAME).
NAMES_FOR = {"SSE": re.compile(r"Sse|Avx"), "MMX": re.compile(r"Mmx")}
# Data that the linker places in the code section under a label of its own.
DATA_LABELS = {".gcc_except_table"}


def own_name(demangled):
    """The function's qualified name without its parameters."""
    name = demangled.replace("(anonymous namespace)", "anonymous")
    return name.split("(", 1)[0]


def base_mnemonic(mnemonic, names):
    """The mnemonic without an AT&T size suffix when that makes it one of names."""
    if mnemonic in names:
        return mnemonic
    if mnemonic[-1:] in SUFFIXES and mnemonic[:-1] in names:
        return mnemonic[:-1]
    return None


def newer_than_floor(mnemonic, operands, floor):
    """Why the instruction is newer than the floor, or None."""
    if mnemonic in SSE_MNEMONICS or SSE_REGISTER.search(operands):
        return "SSE"
    if mnemonic in MMX_MNEMONICS or MMX_REGISTER.search(operands):
        return "MMX"
    if mnemonic.startswith(P6_PREFIXES) or base_mnemonic(mnemonic, PENTIUM_AND_LATER):
        return "after the 486"
    if floor == "386" and base_mnemonic(mnemonic, I486_MNEMONICS):
        return "486"
    return None


def scan(objdump, path, floor):
    """{(function, why): [first such instruction, count]} and the number of functions."""
    result = subprocess.run([objdump, "-d", "-C", "--no-show-raw-insn", path],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise OSError(result.stderr.strip() or f"{objdump} failed on {path}")
    found = {}
    functions = 0
    current = None
    for line in result.stdout.splitlines():
        label = FUNCTION_LABEL.match(line)
        if label:
            current = label.group(1)
            if current not in DATA_LABELS:
                functions += 1
            continue
        if current in DATA_LABELS:
            continue
        # Without raw bytes the line is "address:<tab>mnemonic operands".
        parts = line.split("\t", 1)
        if len(parts) < 2 or not parts[0].strip().endswith(":"):
            continue
        text = parts[1].split()
        if not text:
            continue
        mnemonic = text[0]
        # Drop prefixes such as "rep" or "lock" written before the mnemonic.
        while mnemonic in ("rep", "repz", "repnz", "repe", "repne", "lock", "data16", "addr16",
                           "cs", "ds", "es", "ss", "fs", "gs") and len(text) > 1:
            text = text[1:]
            mnemonic = text[0]
        operands = " ".join(text[1:])
        why = newer_than_floor(mnemonic, operands, floor)
        if why:
            entry = found.setdefault((current or "<no symbol>", why), [f"{mnemonic} {operands}".strip(), 0])
            entry[1] += 1
    return found, functions


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--floor", choices=("386", "486"), default="386")
    parser.add_argument("--simd-functions", action="store_true",
                        help='allow MMX/SSE/AVX and later instructions in functions named "*Mmx*", "*Sse*" or "*Avx*"')
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    status = 0
    for path in args.files:
        try:
            found, functions = scan(args.objdump, path, args.floor)
        except OSError as error:
            print(f"FAILED: {path}: {error}")
            return 2
        if functions == 0:
            print(f"FAILED: {path}: no function symbols; the check needs an unstripped file")
            return 2
        allowed = {(name, why) for name, why in found
                   if args.simd_functions and NAMES_FOR.get(why, SIMD_NAME).search(own_name(name))}
        stray = {key: hit for key, hit in found.items() if key not in allowed}
        for (name, why), (first, count) in sorted(stray.items()):
            print(f"FAILED: {path}: {name}: {count} instruction(s) newer than the {args.floor} ({why}), first: {first}")
        if stray:
            status = 1
        stray_names = {name for name, _ in stray}
        allowed_names = {name for name, _ in allowed} - stray_names
        print(f"{path}: {functions} functions, {len(stray_names)} with instructions newer than the {args.floor}, "
              f"{len(allowed_names)} MMX/SSE/AVX fast-path functions allowed")
    return status


if __name__ == "__main__":
    sys.exit(main())
