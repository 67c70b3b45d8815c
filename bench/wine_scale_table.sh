#!/usr/bin/env bash
# wine_scale_table.sh [WINDOWS_BUILD_DIR]: the sizes table of the 32-bit
# DLL under Wine, through COM: registers ComUmbracast.dll with regsvr32 in
# a fresh Wine prefix, times both shadows at 256^2 .. 4096^2 on objects
# that CoCreateInstance makes from it (bench/com_scale_table.cpp), then does
# the same with the baseline copy of the DLL (x87 code only, the answer of
# a system without SSE), when the build has one, and prints the table of
# ratios to the bandwidth floor (bench/scale_table.py).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
shift || true

if [[ -z "${PAGEMINT_WINE_SESSION:-}" ]]; then
  cmake --build "$build" --target shadow_com_scale ComUmbracast -j 8 >/dev/null
  if cmake --build "$build" --target help | grep ComUmbracastBaseline >/dev/null; then
    cmake --build "$build" --target ComUmbracastBaseline -j 8 >/dev/null
  fi
  exec "$root/tools/wine/session.sh" "$0" "$build"
fi

# Managed windows off: a bare X server has no window manager to wait for.
"$root/tools/wine/run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true

program="$build/bench/shadow_com_scale.exe"
results=$(mktemp "${TMPDIR:-/tmp}/wine-scale.XXXXXX")
trap 'rm -f "$results"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

measure() {
  local label=$1 dll_file=$2 dll
  dll=$(winepath -w "$dll_file" 2>/dev/null | tr -d '\r')
  "$root/tools/wine/run.sh" regsvr32 /s "$dll" || { echo "FAILED: regsvr32 /s $dll"; exit 1; }
  PAGEMINT_WINE_TIMEOUT=900 "$root/tools/wine/run.sh" "$program" "$label" "$dll" | tr -d '\r' | tee -a "$results"
  "$root/tools/wine/run.sh" regsvr32 /u /s "$dll" || { echo "FAILED: regsvr32 /u /s $dll"; exit 1; }
}

measure dll-fast "$build/shadow/component/server/ComUmbracast.dll"
baseline="$build/tests/cross_target/baseline/ComUmbracast.dll"
if [[ -f "$baseline" ]]; then
  measure dll-x87 "$baseline"
else
  echo "NOTE no baseline DLL in this build ($baseline)"
fi

echo
# dll-fast is the widest span operations the processor has: AVX2 or SSE2.
fast_ops=sse2
grep -qw avx2 /proc/cpuinfo && fast_ops=avx2
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs (dll-fast runs $fast_ops); $(wine --version 2>/dev/null);" \
  "load average $load_before before the run, $(cut -d' ' -f1-3 /proc/loadavg) after"
python3 "$root/bench/scale_table.py" "$results"
