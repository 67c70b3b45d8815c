#!/usr/bin/env bash
# planting_test.sh OBJDUMP PLANTED_VERSION_DLL PROBE IMPORTED_PROBE NETSETUP CDSETUP
# Under Wine (tools/wine/run.sh; the run's prefix when tools/wine/session.sh
# started the test run): a planted VERSION.DLL beside each installer, Wine
# told to prefer a native copy for this process only, must never be loaded.
set -euo pipefail
objdump=$1 planted=$2 probe=$3 imported=$4 netsetup=$5 cdsetup=$6
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run="$here/../../tools/wine/run.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pagemint-planting.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail=0

# The installers import only DLLs that Windows keeps in its KnownDLLs list
# (those are always taken from the system folder).
known='^(advapi32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleaut32|rpcrt4|shell32|shlwapi|user32|ws2_32)\.dll$'
for exe in "$netsetup" "$cdsetup"; do
  while read -r dll; do
    if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$known"; then
      echo "FAIL: $(basename "$exe") imports $dll, which is not a known DLL"
      fail=1
    fi
  done < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

# Wine looks for a native VERSION.DLL in the program's folder first; the
# override is given to each process started here only, not written into
# the shared prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}version=n,b"
loaded=planted-version-loaded.txt
marker=planted-version-called.txt

plant() {  # plant FOLDER PROGRAM...
  mkdir -p "$1"
  cp "$planted" "$1/version.dll"
  shift_folder=$1
  shift
  for p in "$@"; do cp "$p" "$shift_folder/"; done
}

# 1. The probe shows that the plant works: a bare-name load finds it.
plant "$work/probe" "$probe"
(cd "$work/probe" && PAGEMINT_WINE_TIMEOUT=60 "$run" ./planting_probe.exe bare) || true
if [[ -f "$work/probe/$marker" ]]; then
  echo "ok: a bare-name load and call of version.dll reach the planted copy (the plant is live)"
else
  echo "FAIL: the planted version.dll was not loaded even by name; the test proves nothing"
  fail=1
fi

# 1b. A program that imports VERSION.DLL, as the installers once did, calls
# the plant: the test can tell such an installer from a safe one.
plant "$work/imported" "$imported"
(cd "$work/imported" && PAGEMINT_WINE_TIMEOUT=60 "$run" ./imported_probe.exe) || true
if [[ -f "$work/imported/$marker" ]]; then
  echo "ok: a static import of version.dll calls the planted copy"
else
  echo "FAIL: a static import did not reach the plant; the test proves nothing"
  fail=1
fi

# 2. The backend's version read does not load it, and still works.
plant "$work/backend" "$probe"
if (cd "$work/backend" && PAGEMINT_WINE_TIMEOUT=60 "$run" ./planting_probe.exe backend); then
  echo "ok: the version read through the backend works"
else
  echo "FAIL: the backend read no version"
  fail=1
fi
if [[ -f "$work/backend/$marker" ]]; then
  echo "FAIL: the backend's version read called the planted version.dll"
  fail=1
fi

# 3. Each installer, started from the folder with the plant: its start-up
# checks read OLEAUT32's version at once; it is then stopped.
for exe in "$netsetup" "$cdsetup"; do
  name=$(basename "$exe")
  folder="$work/${name%.exe}"
  plant "$folder" "$exe"
  (cd "$folder" && PAGEMINT_WINE_TIMEOUT=15 "$run" "./$name" >/dev/null 2>&1) || true
  if [[ -f "$folder/$loaded" ]]; then
    echo "note: $name's process loaded the plant (Wine's own USER32.DLL imports VERSION.DLL)"
  fi
  if [[ -f "$folder/$marker" ]]; then
    echo "FAIL: $name called into the planted version.dll"
    fail=1
  else
    echo "ok: $name ran from beside a planted version.dll without calling it"
  fi
done
exit $fail
