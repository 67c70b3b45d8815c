#!/usr/bin/env bash
# com_client_test.sh CLIENT_EXE DLL: registers ComUmbracast.dll through its
# own export and through Wine's regsvr32, reads the registration back, uses
# the class through COM and unregisters it again, all in one Wine prefix
# (the session's, or a fresh one made here when run alone).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_tools="$here/../../tools/wine"
if [[ -z "${PAGEMINT_WINE_SESSION:-}" ]]; then
  exec "$wine_tools/session.sh" "$0" "$@"
fi

client=$1
dll=$(winepath -w "$2" 2>/dev/null)
class_key='HKCR\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}'

run() { "$wine_tools/run.sh" "$@"; }
step() { echo "== $*"; }

# Wine's own reg.exe as a second reader of the registry.
reg_has_class() {
  run reg query "$class_key\\InprocServer32" /v ThreadingModel 2>/dev/null | tr -d '\r' |
    grep -Eq '^ +ThreadingModel +REG_SZ +both$'
}
reg_lacks_class() {
  ! run reg query 'HKCR\CComUmbracast.1' >/dev/null 2>&1 &&
    ! run reg query 'HKCR\CComUmbracast' >/dev/null 2>&1 &&
    ! run reg query "$class_key" >/dev/null 2>&1
}

check_registered() {
  run "$client" check-registered "$dll"
  reg_has_class || { echo "FAILED: reg query does not show ThreadingModel = both"; return 1; }
  run "$client" use
}
check_unregistered() {
  run "$client" check-unregistered
  reg_lacks_class || { echo "FAILED: reg query still finds a key of the class"; return 1; }
}

step "version resource and exports"
run "$client" version "$dll"
run "$client" exports "$dll"
# Other tests of the run share this prefix and may have left the class
# registered; unregistering first also covers a class that never was.
step "unregistration before any registration succeeds"
run "$client" unregister "$dll"
check_unregistered

step "registration through the DLL's own DllRegisterServer"
run "$client" register "$dll"
check_registered
step "unregistration through DllUnregisterServer"
run "$client" unregister "$dll"
check_unregistered
step "unregistering again succeeds"
run "$client" unregister "$dll"

step "registration through regsvr32"
run regsvr32 /s "$dll"
check_registered
step "unregistration through regsvr32 /u"
run regsvr32 /u /s "$dll"
check_unregistered
echo "all steps passed"
