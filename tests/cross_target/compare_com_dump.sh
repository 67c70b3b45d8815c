#!/usr/bin/env bash
# compare_com_dump.sh HOST_DUMP TARGET_DUMP DLL WORK_DIR: registers DLL
# (ComUmbracast.dll) with regsvr32 in the run's Wine prefix, renders the
# cases on objects that COM creates from it, has the host build's
# render_dump compare the result with its own dump case by case, and
# unregisters the DLL whatever happened. Run alone, it makes its own prefix.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_tools="$here/../../tools/wine"
host_dump=$1 target_dump=$2 dll_file=$3 work_dir=$4

# Before any Wine start-up, so that a missing piece is named at once.
if [[ ! -x "$host_dump" ]]; then
  echo "FAILED: the host build's render_dump is missing: $host_dump"
  echo "Build the host first (cmake --build --preset host, or --target render_dump in that build folder)," \
    "or point PAGEMINT_HOST_BUILD_DIR at a host build folder."
  exit 1
fi
for built in "$target_dump" "$dll_file"; do
  if [[ ! -f "$built" ]]; then
    echo "FAILED: $built is missing: build the targets render_dump and ComUmbracast"
    exit 1
  fi
done

if [[ -z "${PAGEMINT_WINE_SESSION:-}" ]]; then
  exec "$wine_tools/session.sh" "$0" "$@"
fi

run() { "$wine_tools/run.sh" "$@"; }
class_key='HKCR\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}'
dll=$(winepath -w "$dll_file" 2>/dev/null | tr -d '\r') || dll=""
[[ -n "$dll" ]] || { echo "FAILED: winepath cannot name $dll_file"; exit 1; }
host_out="$work_dir/render_dump_com_host.bin"
com_out="$work_dir/render_dump_com.bin"
rm -f "$host_out" "$com_out"

# Runs at every exit: an unregistration that leaves the class key behind
# fails the test too, since the next test of the prefix would find it.
unregister() {
  local status=$?
  trap - EXIT
  echo "== unregistration through regsvr32 /u"
  if ! run regsvr32 /u /s "$dll"; then
    echo "FAILED: regsvr32 /u /s $dll"
    status=1
  elif run reg query "$class_key" >/dev/null 2>&1; then
    echo "FAILED: $class_key is still registered"
    status=1
  fi
  exit "$status"
}
trap unregister EXIT

echo "== registration of $dll through regsvr32"
run regsvr32 /s "$dll" || { echo "FAILED: regsvr32 /s $dll"; exit 1; }

echo "== host dump"
"$host_dump" "$host_out" || { echo "FAILED: the host render_dump failed"; exit 1; }

echo "== dump through COM under Wine"
# Wine resolves the relative output name in the working folder.
(cd "$work_dir" && run "$target_dump" --com "$dll" "$(basename "$com_out")") ||
  { echo "FAILED: the COM render_dump failed under Wine"; exit 1; }
[[ -f "$com_out" ]] || { echo "FAILED: the COM render_dump wrote no $com_out"; exit 1; }

echo "== comparison"
"$host_dump" --compare "$host_out" "$com_out" ||
  { echo "FAILED: shadows rendered through COM from ComUmbracast.dll differ from the host build's"; exit 1; }
echo "the shadows through COM agree with the host build's"
