#!/usr/bin/env bash
# shadow_client_test.sh UMBRACAST CLIENT DLL WORK_DIR: registers DLL
# (ComUmbracast.dll) with regsvr32 in the run's Wine prefix, has the sample
# client render the wall and floor shadows of a test object, and compares
# them pixel by pixel with the host tool's (UMBRACAST) for the same object
# and parameters. Unregisters the DLL whatever happened. Run alone, it
# makes its own Wine prefix.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../tools/wine/com_server.sh"
umbracast=$1 client=$2 dll_file=$3 work_dir=$4

need_host_tool "$umbracast" umbracast
need_built "shadow_client and ComUmbracast" "$client" "$dll_file"
in_wine_session "$0" "$@"

rm -rf "$work_dir"
mkdir -p "$work_dir"

echo "== test object"
python3 "$here/make_test_object.py" "$work_dir/object.png" "$work_dir/object.bmp"

echo "== the host tool's shadows"
# The sample's parameters: the wall shadow with the defaults, the floor
# shadow as shadow_client.cpp sets it.
"$umbracast" --no-composite --shadow-out "$work_dir/host-wall.png" "$work_dir/object.png" 2>&1 | tee "$work_dir/host.txt"
"$umbracast" --type floor --opacity 0.6 --blur 11 --angle 30 --scale 0.5 --baseline 0.9 \
  --no-composite --shadow-out "$work_dir/host-floor.png" "$work_dir/object.png" 2>&1 | tee -a "$work_dir/host.txt"

register_com_server "$dll_file"

echo "== the sample client under Wine"
# Wine resolves the relative names in the working folder.
(cd "$work_dir" && run "$client" object.bmp sample | tr -d '\r' | tee sample.txt) ||
  { echo "FAILED: shadow_client failed under Wine"; exit 1; }

echo "== comparison"
# The same rectangles: "W x H at X,Y" from the tool, "W x H at (X, Y)" from
# the sample, wall first.
rects() { grep shadow "$1" | grep -oE '[0-9]+ x [0-9]+ at \(?-?[0-9]+, ?-?[0-9]+' | tr -d '() '; }
host_rects=$(rects "$work_dir/host.txt") sample_rects=$(rects "$work_dir/sample.txt")
if [[ -z "$host_rects" || "$host_rects" != "$sample_rects" ]]; then
  echo "FAILED: shadow rectangles differ: host tool ${host_rects//$'\n'/ }, sample ${sample_rects//$'\n'/ }"
  exit 1
fi
python3 "$here/compare_shadows.py" "$work_dir/host-wall.png" "$work_dir/sample-wall.bmp"
python3 "$here/compare_shadows.py" "$work_dir/host-floor.png" "$work_dir/sample-floor.bmp"
echo "the sample client's shadows agree with the host tool's"
