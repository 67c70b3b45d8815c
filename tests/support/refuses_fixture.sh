#!/usr/bin/env bash
# refuses_fixture.sh WHAT EXPECTED... -- COMMAND...: runs COMMAND, a check of
# the built files run on a fixture made to hold every fault it looks for, and
# passes when the check exits with 1 and prints each EXPECTED text; WHAT
# names the check in the verdict.
set -uo pipefail
what=$1
shift
expected=()
while [[ $# -gt 0 && $1 != -- ]]; do
  expected+=("$1")
  shift
done
shift
output=$("$@")
status=$?
failed=0
[[ $status -eq 1 ]] || { echo "FAILED: $what exited with $status, not 1"; failed=1; }
for text in "${expected[@]}"; do
  grep -Fq "$text" <<<"$output" || { echo "FAILED: $what did not report: $text"; failed=1; }
done
[[ $failed -eq 0 ]] && echo "$what refuses the fixture for each of its faults" || echo "$output"
exit $failed
