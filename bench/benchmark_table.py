#!/usr/bin/env python3
"""benchmark_table.py RESULTS.json: the shadow_benchmarks results
(--benchmark_out=RESULTS.json) as a Markdown table: per kernel, size and
blur the fast and the reference time, their ratio, and the fast path's
object pixels per nanosecond (the same at every size when the cost is
linear in the pixel count)."""
import json
import sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    kernel, path, size, blur = b["name"].split("/")[:4]
    ms = b["real_time"] if b["time_unit"] == "ms" else b["real_time"] / 1e6
    runs[(kernel, path, int(size), int(blur[4:]))] = (ms, b.get("items_per_second", 0.0))

print("| kernel | object | blur | fast (ms) | reference (ms) | fast / reference | fast Mpixel/s |")
print("|---|---|---|---:|---:|---:|---:|")
for kernel in ("wall", "floor"):
    for size in sorted({k[2] for k in runs}):
        for blur in sorted({k[3] for k in runs}):
            fast = runs.get((kernel, "fast", size, blur))
            reference = runs.get((kernel, "reference", size, blur))
            if not fast:
                continue
            ratio = "%.0fx" % (reference[0] / fast[0]) if reference else "-"
            ref = "%.1f" % reference[0] if reference else "-"
            print("| %s | %d^2 | %d | %.2f | %s | %s | %.0f |" % (kernel, size, blur, fast[0], ref, ratio,
                                                                 fast[1] / 1e6))
