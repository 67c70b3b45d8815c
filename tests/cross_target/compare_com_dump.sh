#!/usr/bin/env bash
# compare_com_dump.sh HOST_DUMP TARGET_DUMP DLL WORK_DIR: registers DLL
# (ComUmbracast.dll) with regsvr32 in the run's Wine prefix, renders the
# cases on objects that COM creates from it, has the host build's
# render_dump compare the result with its own dump case by case, and
# unregisters the DLL whatever happened. Run alone, it makes its own prefix.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine/com_server.sh"
host_dump=$1 target_dump=$2 dll_file=$3 work_dir=$4

need_host_tool "$host_dump" render_dump
need_built "render_dump and ComUmbracast" "$target_dump" "$dll_file"
in_wine_session "$0" "$@"

host_out="$work_dir/render_dump_com_host.bin"
com_out="$work_dir/render_dump_com.bin"
rm -f "$host_out" "$com_out"

register_com_server "$dll_file"

echo "== host dump"
"$host_dump" "$host_out" || { echo "FAILED: the host render_dump failed"; exit 1; }

echo "== dump through COM under Wine"
# Wine resolves the relative output name in the working folder.
(cd "$work_dir" && run "$target_dump" --com "$com_server" "$(basename "$com_out")") ||
  { echo "FAILED: the COM render_dump failed under Wine"; exit 1; }
[[ -f "$com_out" ]] || { echo "FAILED: the COM render_dump wrote no $com_out"; exit 1; }

echo "== comparison"
"$host_dump" --compare "$host_out" "$com_out" ||
  { echo "FAILED: shadows rendered through COM from ComUmbracast.dll differ from the host build's"; exit 1; }
echo "the shadows through COM agree with the host build's"
