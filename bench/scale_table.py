#!/usr/bin/env python3
"""scale_table.py FILE...: the table of the SCALE lines that
bench/scale_table.cpp prints (host side-by-side run, Windows build under
Wine): per shadow, code and object size the time of one rendering, the
bandwidth floor of the same job (read the object once, write the shadow
once), their ratio, and the time per pixel, counted both per object pixel
and per pixel moved (object plus shadow pixmap, what the floor moves), each
also over the lowest of the same shadow and code across the sizes: 1.00
everywhere would be a cost exactly linear in the pixel count. The table is
given twice: from the best sample of each measurement (the least disturbed
by other work on the machine) and from the medians. The SCALE lines time
repeated renderings of one shadow ("warm"); the COLD lines, where present,
the first rendering after one with other parameters, tabled after them
against the warm ones."""
import sys
from collections import OrderedDict

rows = OrderedDict()
cold = {}
for name in sys.argv[1:] or ["-"]:
    for line in (sys.stdin if name == "-" else open(name)):
        f = line.split()
        if len(f) == 6 and f[0] == "COLD":
            cold[(f[1], f[3], int(f[2]))] = {"median": float(f[4]), "best": float(f[5])}
        if len(f) == 10 and f[0] == "SCALE":
            shadow, size, label = f[1], int(f[2]), f[3]
            sw, sh = int(f[6]), int(f[7])
            rows.setdefault((shadow, label), []).append(
                (size, {"best": (float(f[8]), float(f[9])), "median": (float(f[4]), float(f[5]))},
                 size * size, size * size + sw * sh))

if not rows:
    sys.exit("scale_table.py: no SCALE lines")
for kind in ("best", "median"):
    print("%s of the samples:" % kind)
    print("%-8s %-10s %7s %9s %9s %8s %9s %7s %9s %7s" % (
        "shadow", "code", "object", "ms", "floor ms", "x floor", "ns/obj px", "vs best", "ns/moved", "vs best"))
    for (shadow, label), sizes in rows.items():
        per_object = [t[kind][0] * 1e6 / obj for _, t, obj, _ in sizes]
        per_moved = [t[kind][0] * 1e6 / moved for _, t, _, moved in sizes]
        for (size, t, _, _), po, pm in zip(sizes, per_object, per_moved):
            ms, floor = t[kind]
            print("%-8s %-10s %5d^2 %9.3f %9.3f %7.2fx %9.3f %6.2fx %9.3f %6.2fx" % (
                shadow, label, size, ms, floor, ms / floor, po, po / min(per_object), pm, pm / min(per_moved)))
        print("%-8s %-10s spread across the sizes: %.2fx per object pixel, %.2fx per pixel moved" % (
            shadow, label, max(per_object) / min(per_object), max(per_moved) / min(per_moved)))
    print()

if cold:
    for kind in ("best", "median"):
        print("first rendering after other parameters (cold) against repeated ones (warm), %s of the samples:" % kind)
        print("%-8s %-10s %7s %9s %9s %7s %9s %7s" % (
            "shadow", "code", "object", "warm ms", "cold ms", "cold/w", "ns/obj px", "vs best"))
        for (shadow, label), sizes in rows.items():
            have = [(size, t[kind][0], cold[(shadow, label, size)][kind], obj)
                    for size, t, obj, _ in sizes if (shadow, label, size) in cold]
            if not have:
                continue
            per_object = [c * 1e6 / obj for _, _, c, obj in have]
            for (size, warm, c, _), po in zip(have, per_object):
                print("%-8s %-10s %5d^2 %9.3f %9.3f %6.2fx %9.3f %6.2fx" % (
                    shadow, label, size, warm, c, c / warm, po, po / min(per_object)))
            print("%-8s %-10s cold spread across the sizes: %.2fx per object pixel" % (
                shadow, label, max(per_object) / min(per_object)))
        print()
