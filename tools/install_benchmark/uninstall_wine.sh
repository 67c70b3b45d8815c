#!/usr/bin/env bash
# uninstall_wine.sh [MEGABYTES...]: UnInstall.exe of the Windows build
# under Wine over logs of valid lines that name files no longer there
# (default 0.5, 5 and 50 MB), each in a folder of its own, started and
# answered by the uninstall driver; prints the wall time from the start to
# the closing message's end and the time per line. Run it in a Wine session:
#   tools/wine/session.sh tools/install_benchmark/uninstall_wine.sh
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/windows
image=$build/image
driver=$build/tests/wine_uninstall/wine_uninstall_driver.exe
[[ -x $driver || -e $driver ]] || { echo "build the windows preset first" >&2; exit 2; }
if [[ -z "${PAGEMINT_WINE_SESSION:-}" ]]; then
  exec "$root/tools/wine/isolated.sh" bash "$0" "$@"
fi
sizes=("$@")
[[ ${#sizes[@]} -eq 0 ]] && sizes=(0.5 5 50)
work=$(mktemp -d "${TMPDIR:-/tmp}/uninstall-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%-8s %-9s %-10s %s\n' "MB" "lines" "seconds" "ms per line"
for mb in "${sizes[@]}"; do
  name="PM Bench ${mb}"
  folder="$WINEPREFIX/drive_c/$name"
  mkdir -p "$folder"
  cp "$image/net/UnInstall.exe" "$folder/"
  lines=$(python3 - "$folder/PM.UNI" "$mb" "C:\\$name" <<'PY'
import sys
path, mb, folder = sys.argv[1], float(sys.argv[2]), sys.argv[3]
size = int(mb * 1024 * 1024)
out, n, total = [], 0, 0
while total < size:
    if n % 1000 == 0:
        out.append("<UnInstall Infomation>\r\n")
    line = "1 %s\\Folder %d\\File %d.htm\r\n" % (folder, n % 100, n)
    out.append(line)
    total += len(line)
    n += 1
open(path, "w", newline="").write("".join(out))
print(n)
PY
)
  started=$(date +%s.%N)
  PAGEMINT_WINE_TIMEOUT=900 bash "$root/tests/wine_installer/run_scenario.sh" "$driver" uninstall "$image" \
    "$work/shots-$mb" --program "C:\\$name\\UnInstall.exe" >"$work/log-$mb" 2>&1 ||
    { echo "the uninstall of $mb MB failed:"; tail -5 "$work/log-$mb"; }
  ended=$(date +%s.%N)
  # Every line named a missing file: the log goes when the run is done.
  [[ -e "$folder/PM.UNI" ]] && echo "PM.UNI of $mb MB is still there: the run did not finish"
  grep -h -A3 'Nimbra Pagemint has been removed' "$work/log-$mb" | head -3
  python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); print('%-8s %-9s %-10.1f %.3f' % (sys.argv[3], sys.argv[4], s, s*1000/int(sys.argv[4])))" \
    "$started" "$ended" "$mb" "$lines"
done
