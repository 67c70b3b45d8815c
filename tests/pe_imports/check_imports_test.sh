#!/usr/bin/env bash
# check_imports_test.sh PYTHON OBJDUMP FIXTURE_DLL: the import check refuses
# the fixture library, naming each of its faults: an import from a DLL that
# is not a system DLL (the toolchain's C runtime DLL), an unlisted function,
# one that Windows 95 and NT 3.51 lack, and one newer than NT 3.51.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
output=$("$1" "$here/check_imports.py" "$2" "$here/fixture/catalog.txt" "$here/fixture/allowed.txt" "$3")
status=$?
failed=0
expect() {
  grep -Fq "$1" <<<"$output" || { echo "FAILED: the check did not report: $1"; failed=1; }
}
[[ $status -eq 1 ]] || { echo "FAILED: the check exited with $status, not 1"; failed=1; }
expect "imports from MSVCRT, which is not a system DLL"
expect "KERNEL32!Beep is imported but not on"
expect "KERNEL32!GetTickCount64 does not exist on Windows 95"
expect "KERNEL32!GetTickCount64 needs Windows NT 6.0"
expect "SHELL32!SHBrowseForFolderA needs Windows NT 4.0 (sdk98), but this file must load on NT 3.51"
[[ $failed -eq 0 ]] && echo "the import check refuses the fixture for each of its faults" || echo "$output"
exit $failed
