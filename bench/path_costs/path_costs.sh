#!/usr/bin/env bash
# path_costs.sh [SIZE...]: builds path_costs in the host, the 32-bit Linux
# (pentium2) and the Windows build folders (configure the three presets
# first) and runs them one after the other: the host natively, the 32-bit
# Linux build natively (its x87 code on this machine's processor), the
# Windows build under Wine in a throw-away prefix. Each prints, per size
# (256 and 2048 unless given) and shadow, the median time of the fast path
# as dispatched, of each SIMD variant (AVX2, SSE2, MMX) and of the portable
# span operations, timed side by side, with each one's time over SSE2's,
# and of the reference; then the 32-bit builds once more as a system
# without SSE runs them (path_costs_baseline), whose fast path is MMX and
# whose kernels' weights are x87 code too, as on a Pentium II.
#
# CPU=N pins every run to processor N (taskset), so that the paths share
# one processor's caches and turbo state.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(256 2048)
pin=()
[[ -z ${CPU:-} ]] || pin=(taskset -c "$CPU")
cmake --build "$root/build/host" --target path_costs -j 8 >/dev/null
cmake --build "$root/build/pentium2" --target path_costs path_costs_baseline -j 8 >/dev/null
cmake --build "$root/build/windows" --target path_costs path_costs_baseline -j 8 >/dev/null
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "== host ($(uname -m)): load average $(load)"
"${pin[@]}" "$root/build/host/bench/path_costs/path_costs" "${sizes[@]}"
echo "== 32-bit Linux build (x87 code), natively: load average $(load)"
"${pin[@]}" "$root/build/pentium2/bench/path_costs/path_costs" "${sizes[@]}"
echo "== 32-bit Linux build, answered as by a system without SSE: load average $(load)"
"${pin[@]}" "$root/build/pentium2/bench/path_costs/path_costs_baseline" "${sizes[@]}"
echo "== Windows build under Wine: load average $(load)"
"${pin[@]}" "$root/tools/wine/run.sh" "$root/build/windows/bench/path_costs/path_costs.exe" "${sizes[@]}" | tr -d '\r'
echo "== Windows build under Wine, answered as by a system without SSE: load average $(load)"
"${pin[@]}" "$root/tools/wine/run.sh" "$root/build/windows/bench/path_costs/path_costs_baseline.exe" "${sizes[@]}" |
  tr -d '\r'
echo "== load average $(load) at the end"
