#!/usr/bin/env bash
# check_imports_test.sh PYTHON OBJDUMP FIXTURE_DLL: the import check refuses
# the fixture library, naming each of its faults: an import from a DLL that
# is not a system DLL (the toolchain's C runtime DLL), an unlisted function,
# one that Windows 95 and NT 3.51 lack, and one newer than NT 3.51.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec bash "$here/../support/refuses_fixture.sh" "the import check" \
  "imports from MSVCRT, which is not a system DLL" \
  "KERNEL32!Beep is imported but not on" \
  "KERNEL32!GetTickCount64 does not exist on Windows 95" \
  "KERNEL32!GetTickCount64 needs Windows NT 6.0" \
  "SHELL32!SHBrowseForFolderA needs Windows NT 4.0 (sdk98), but this file must load on NT 3.51" \
  -- "$1" "$here/check_imports.py" "$2" "$here/fixture/catalog.txt" "$here/fixture/allowed.txt" "$3"
