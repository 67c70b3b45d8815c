#!/usr/bin/env bash
# check_shipped_file_test.sh PYTHON OBJDUMP FIXTURE_DLL: the shipped-file
# check refuses the fixture library, naming each of its faults.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec bash "$here/../support/refuses_fixture.sh" "the shipped-file check" \
  "it has a TLS directory" \
  "it has a symbol table" \
  "it has debug sections (.debug_" \
  "its subsystem is 3, not the GUI subsystem" \
  "it names no symbol file" \
  -- "$1" "$here/check_shipped_file.py" "$2" "$3"
