#!/usr/bin/env bash
# run.sh [--host-build DIR] [--win-build DIR] [--rounds N]
# The install benchmark, on demand: builds the host benchmark and the
# Windows build's installation image and benchmark driver, runs NetSetup's
# full install against Wine's xcopy of the same tree (alternating, N rounds
# after a warm-up, in a fresh Wine session), runs the install on the
# simulated machine, and prints the medians and the ratio. In the same Wine
# session copy_probe shows where the install's extra time goes.
# Without build folders it uses the presets' build/host and build/windows.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"

host_build="" win_build="" rounds=3
while [[ $# -gt 0 ]]; do
  case "$1" in
    --host-build) host_build=$2; shift 2 ;;
    --win-build) win_build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--host-build DIR] [--win-build DIR] [--rounds N]" >&2; exit 2 ;;
  esac
done

# A named folder is configured like its preset when it has no cache yet.
configure() {
  local preset=$1 folder=$2
  if [[ -z "$folder" ]]; then
    cmake --preset "$preset" >/dev/null
  elif [[ ! -f "$folder/CMakeCache.txt" ]]; then
    if [[ "$preset" == windows ]]; then
      cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    else
      cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
  else
    cmake "$folder" >/dev/null
  fi
}
configure host "$host_build"
configure windows "$win_build"
host_build=${host_build:-build/host}
win_build=${win_build:-build/windows}
jobs=$(nproc)
echo "building in $host_build and $win_build"
cmake --build "$host_build" -j "$jobs" --target install_bench_sim >/dev/null
cmake --build "$win_build" -j "$jobs" --target installation_image install_bench_wine copy_probe >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/pagemint-install-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "host: the install on the simulated machine"
"$host_build/tools/install_benchmark/install_bench_sim" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$work/sim.json" \
  --benchmark_out_format=json >/dev/null 2>&1

echo "Wine: NetSetup's full install against xcopy, $rounds rounds after a warm-up"
# The output goes to a file: the fonts folder window the installer opens
# would hold a pipe open until the session's end.
wine_log=$work/wine.log
bin=$root/$win_build/tools/install_benchmark
PAGEMINT_WINE_TIMEOUT=$((300 + rounds * 240)) "$root/tools/wine/session.sh" bash -c \
  '"$1" "$2" "$3" --rounds "$4" >"$6" 2>&1 && "$1" "$5" "$3/net" "C:\PM Probe" >>"$6" 2>&1' _ \
  "$root/tools/wine/run.sh" "$bin/install_bench_wine.exe" "$root/$win_build/image" "$rounds" \
  "$bin/copy_probe.exe" "$wine_log" || true
tr -d '\r' <"$wine_log" | grep -v '^RESULT' | sed 's/^/  /'
if ! grep -q '^RESULT probe_bare_ms' <(tr -d '\r' <"$wine_log"); then
  echo "the Wine benchmark did not finish" >&2
  exit 1
fi

python3 - "$work/sim.json" <(tr -d '\r' <"$wine_log") <<'PY'
import json, sys
sim = {b["aggregate_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
       if b.get("run_type") == "aggregate"}["median"]
wine = {}
for line in open(sys.argv[2]):
    if line.startswith("RESULT "):
        _, name, value = line.split()
        wine[name] = float(value)
ratio = wine["ratio"]
rows = [
    ("Wine: NetSetup full install, progress page to completion page", "%.0f ms" % wine["install_files_ms"]),
    ("Wine: xcopy /e /i /q of the same tree", "%.0f ms" % wine["xcopy_ms"]),
    ("Ratio install / xcopy (target: at most 1.5, at least 2)", "%.2f" % ratio),
    ("Wine: the install run alone, progress page to \"InstallDir\" written", "%.0f ms" % wine["install_run_ms"]),
    ("Ratio install run / xcopy", "%.2f" % wine["run_ratio"]),
    ("Wine: NetSetup whole run, start to exit after Exit", "%.0f ms" % wine["install_whole_ms"]),
    ("Ratio whole run / xcopy", "%.2f" % (wine["install_whole_ms"] / wine["xcopy_ms"])),
    ("Host: RunInstall over the manifest, simulated machine",
     "%.1f ms (%.2f us per entry)" % (sim["real_time"], sim["per_entry"] * 1e6)),
]
# The probe's kinds (tools/install_benchmark/copy_probe.cpp), in its order.
probe_kinds = {
    "bare": "CopyFileA file by file, bare",
    "lookup": "+ the destination folder's look-up per file",
    "texts": "+ 3 status texts per file, painted while the worker waits",
    "one_text": "+ 1 status text per file (the entry's name), painted while the worker waits",
    "lazy_text": "+ 1 status text per file kept for the line, painted when the page is idle",
    "round_trip": "+ a bare round trip to the page's thread per file",
    "hidden_text": "+ 1 text per file on a hidden line of the page",
    "bar": "+ the bar painted per file",
    "bar_lookup": "+ the bar found, measured and painted per file",
    "find_dest": "+ the destination looked up by FindFirstFileA",
    "attr_dest": "+ the destination looked up by GetFileAttributesA",
    "temporary": "+ copied under a temporary name and renamed",
    "journal": "+ a journal line appended per file",
    "run_texts_bar": "+ look-up, 1 text and the bar: the run before the crash-safe copies",
    "run_crash_safe": "+ both look-ups, temporary, journal, 1 text, the bar: the run with them",
    "run_now": "+ attributes, temporary, journal, kept text, the bar: the run now (bar every file)",
}
for key, label in probe_kinds.items():
    if "probe_%s_ms" % key in wine:
        rows.append(("Wine probe (best of 3): " + label, "%.0f ms" % wine["probe_%s_ms" % key]))
print()
print("Medians of %d Wine rounds and 5 host repetitions; probe: best of 3" % wine["rounds"])
print("| Measure | Median |")
print("|---|---|")
for name, value in rows:
    print("| %s | %s |" % (name, value))
print()
print("1.5x target %s, 2x target %s (ratio %.2f)"
      % ("met" if ratio <= 1.5 else "NOT met", "met" if ratio <= 2.0 else "NOT met", ratio))
PY
