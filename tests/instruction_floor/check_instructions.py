#!/usr/bin/env python3
"""Checks built 32-bit PE files for instructions the product's processors lack.

check_instructions.py [--objdump PROGRAM] [--simd-functions] FILE...

Disassembles every FILE and lists each function that uses an SSE register
(xmm, ymm, zmm) or an SSE instruction that works on other registers
(prefetch, fences, MXCSR, non-temporal stores, the SSE additions to MMX,
XGETBV), and each that uses an MMX register or EMMS.
With --simd-functions, functions whose own name contains "Sse" or "Avx"
may use SSE, and those whose own name contains "Mmx" may use MMX (and no
SSE, not even its additions to MMX): those are the fast paths that run only
after the processor and the system have been asked. Without it, no
function may. Exits 1 when anything is found, 2 when a file cannot be read
or has no function names to judge by.
"""
import argparse
import re
import subprocess
import sys

SIMD_REGISTER = re.compile(r"%[xyz]mm\d")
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
# MMX: its registers (%mm0 .. %mm7; SSE's are %xmm) and the instructions
# that name none of them.
MMX_REGISTER = re.compile(r"%mm\d")
MMX_MNEMONICS = {"emms", "femms"}
FUNCTION_LABEL = re.compile(r"^[0-9a-f]+ <(.+)>:$")
SIMD_NAME = re.compile(r"Sse|Avx")
MMX_NAME = re.compile(r"Mmx")
# Data that the linker places in the code section under a label of its own.
DATA_LABELS = {".gcc_except_table"}


def own_name(demangled):
    """The function's qualified name without its parameters."""
    name = demangled.replace("(anonymous namespace)", "anonymous")
    return name.split("(", 1)[0]


def uses_sse(mnemonic, operands):
    return mnemonic in SSE_MNEMONICS or SIMD_REGISTER.search(operands) is not None


def uses_mmx(mnemonic, operands):
    return mnemonic in MMX_MNEMONICS or MMX_REGISTER.search(operands) is not None


def scan(objdump, path):
    """{(function, "SSE" or "MMX"): [first such instruction, count]} and the number of functions."""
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
        while mnemonic in ("rep", "repz", "repnz", "repe", "repne", "lock", "data16", "addr16") and len(text) > 1:
            text = text[1:]
            mnemonic = text[0]
        operands = " ".join(text[1:])
        kind = "SSE" if uses_sse(mnemonic, operands) else "MMX" if uses_mmx(mnemonic, operands) else None
        if kind:
            entry = found.setdefault((current or "<no symbol>", kind), [f"{mnemonic} {operands}".strip(), 0])
            entry[1] += 1
    return found, functions


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--simd-functions", action="store_true",
                        help='allow SSE in functions named "*Sse*" or "*Avx*", MMX in those named "*Mmx*"')
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    status = 0
    for path in args.files:
        try:
            found, functions = scan(args.objdump, path)
        except OSError as error:
            print(f"FAILED: {path}: {error}")
            return 2
        if functions == 0:
            print(f"FAILED: {path}: no function symbols; the check needs an unstripped file")
            return 2
        names = {"SSE": SIMD_NAME, "MMX": MMX_NAME}
        allowed = {key: hit for key, hit in found.items()
                   if args.simd_functions and names[key[1]].search(own_name(key[0]))}
        stray = {key: hit for key, hit in found.items() if key not in allowed}
        for (name, kind), (first, count) in sorted(stray.items()):
            print(f"FAILED: {path}: {name}: {count} {kind} instruction(s), first: {first}")
        if stray:
            status = 1
        def functions_of(table, kind):
            return len({name for name, k in table if k == kind})
        print(f"{path}: {functions} functions, {functions_of(stray, 'SSE')} with stray SSE, "
              f"{functions_of(stray, 'MMX')} with stray MMX, "
              f"{functions_of(allowed, 'SSE')} SSE/AVX and {functions_of(allowed, 'MMX')} MMX fast-path functions allowed")
    return status


if __name__ == "__main__":
    sys.exit(main())
