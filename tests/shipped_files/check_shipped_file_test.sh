#!/usr/bin/env bash
# check_shipped_file_test.sh PYTHON OBJDUMP FIXTURE_DLL: the shipped-file
# check refuses the fixture library, naming each of its faults.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
output=$("$1" "$here/check_shipped_file.py" "$2" "$3")
status=$?
failed=0
expect() {
  grep -Fq "$1" <<<"$output" || { echo "FAILED: the check did not report: $1"; failed=1; }
}
[[ $status -eq 1 ]] || { echo "FAILED: the check exited with $status, not 1"; failed=1; }
expect "it has a TLS directory"
expect "it has a symbol table"
expect "it has debug sections (.debug_"
expect "its subsystem is 3, not the GUI subsystem"
expect "it names no symbol file"
[[ $failed -eq 0 ]] && echo "the shipped-file check refuses the fixture for each of its faults" || echo "$output"
exit $failed
