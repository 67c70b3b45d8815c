#!/usr/bin/env bash
# export_table_test.sh OBJDUMP DLL: the export table names the module
# "Umbracast.DLL" and exports the four entry points undecorated, by name,
# with the ordinals 1 to 4 in this order.
set -euo pipefail
table=$("$1" -p "$2")
failed=0
expect() {
  grep -Eq "$1" <<<"$table" || { echo "FAILED: export table lacks: $2"; failed=1; }
}
expect '^Name[[:space:]]+[0-9a-f]+ Umbracast\.DLL$' 'module name Umbracast.DLL'
expect '^Ordinal Base[[:space:]]+1$' 'ordinal base 1'
expect '^[[:space:]]+Export Address Table[[:space:]]+0+4$' 'exactly four exports'
ordinal_index=0
for name in DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer; do
  # objdump shows each name with its ordinal less the base.
  expect "^[[:space:]]+\\[ +$ordinal_index\\] $name\$" "$name at ordinal $((ordinal_index + 1))"
  ordinal_index=$((ordinal_index + 1))
done
if grep -Eq '\] _?Dll[A-Za-z]+@[0-9]+$' <<<"$table"; then
  echo "FAILED: a decorated __stdcall name is exported"
  failed=1
fi
[[ $failed -eq 0 ]] && echo "export table as expected"
exit $failed
