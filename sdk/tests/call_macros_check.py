"""call_macros_check.py HEADER GENERATED_HEADER: the C call macros of the
hand-written ComUmbracast.h are those widl makes from ComUmbracast.idl:
the same macro names, parameters and expansions (spacing aside), one per
method of the virtual table."""
import re
import sys


def call_macros(path):
    text = open(path, encoding="utf-8").read().replace("\\\n", " ")
    # widl writes its macros first and inline functions under
    # WIDL_C_INLINE_WRAPPERS after them; only the macros count.
    macros = {}
    for line in text.splitlines():
        match = re.match(r"\s*#define\s+(IComUmbracast_\w+)\(([^)]*)\)\s+(.*)", line)
        if match and match.group(1) not in macros:
            name, parameters, body = match.groups()
            macros[name] = (re.sub(r"\s+", "", parameters), re.sub(r"\s+", "", body))
    return macros


def main():
    hand, generated = call_macros(sys.argv[1]), call_macros(sys.argv[2])
    failures = 0
    for name in sorted(set(hand) | set(generated)):
        if name not in hand:
            print(f"FAILED: ComUmbracast.h lacks {name}")
        elif name not in generated:
            print(f"FAILED: {name} is not a method of ComUmbracast.idl")
        elif hand[name] != generated[name]:
            print(f"FAILED: {name}: ComUmbracast.h has ({hand[name][0]}) {hand[name][1]}, widl ({generated[name][0]}) {generated[name][1]}")
        else:
            continue
        failures += 1
    if len(generated) != 17:
        print(f"FAILED: widl made {len(generated)} call macros, the interface has 17 methods")
        failures += 1
    if failures == 0:
        print(f"the header's {len(hand)} call macros are widl's")
    return 1 if failures else 0


sys.exit(main())
