#!/usr/bin/env bash
# c_client_test.sh C_CLIENT UUID_CLIENT DLL: registers DLL (ComUmbracast.dll)
# with regsvr32 in the run's Wine prefix and runs the documentation's C
# example and the C++ uuid client against it; their answers must be the ones
# docs/component.md gives. Unregisters the DLL whatever happened.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../tools/wine/com_server.sh"
c_client=$1 uuid_client=$2 dll_file=$3

need_built "c_client, uuid_client and ComUmbracast" "$c_client" "$uuid_client" "$dll_file"
in_wine_session "$0" "$@"
register_com_server "$dll_file"

expect() {
  local name=$1 expected=$2 output
  shift 2
  echo "== $name"
  output=$(run "$@" | tr -d '\r') || { echo "$output"; echo "FAILED: $name failed under Wine"; exit 1; }
  echo "$output"
  [[ "$output" == "$expected" ]] || { echo "FAILED: $name should print: $expected"; exit 1; }
}
# The floor shadow of an opaque 8 x 8 square at (0, 0), angle 30, the other
# parameters default; and the default wall shadow's fit.
expect "the C example" "floor shadow: 27 x 15 at (-7, -7), alpha sum 7353" "$c_client"
expect "the C++ uuid client" "wall fit into 100 x 50: 87 x 37 at (0, 0)" "$uuid_client"
