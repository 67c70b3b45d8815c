#!/usr/bin/env bash
# check_instructions_test.sh PYTHON OBJDUMP FIXTURE_DLL: the instruction
# check refuses the floor fixture at both floors, naming exactly the
# functions that break each.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failed=0
# run FLOOR_OPTIONS... -- EXPECTED_REPORTED... -- EXPECTED_SPARED...
run() {
  local options=() reported=() spared=()
  while [[ $1 != -- ]]; do options+=("$1"); shift; done; shift
  while [[ $1 != -- ]]; do reported+=("$1"); shift; done; shift
  spared=("$@")
  local output status
  output=$("$PYTHON" "$here/check_instructions.py" --objdump "$OBJDUMP" "${options[@]}" "$FIXTURE")
  status=$?
  [[ $status -eq 1 ]] || { echo "FAILED: ${options[*]}: the check exited with $status, not 1"; failed=1; }
  for name in "${reported[@]}"; do
    grep -q ": $name: " <<<"$output" || { echo "FAILED: ${options[*]}: $name not reported"; failed=1; }
  done
  for name in "${spared[@]}"; do
    ! grep -q ": $name: " <<<"$output" || { echo "FAILED: ${options[*]}: $name reported"; failed=1; }
  done
  [[ $failed -eq 0 ]] || echo "$output"
}
PYTHON=$1 OBJDUMP=$2 FIXTURE=$3
run --floor 386 -- UsesCmov UsesFcomi UsesBswap UsesCmpxchg UsesXadd UsesCpuid ReadCpuidForSse2 UsesRdtsc \
    UsesMmRegisters -- PlainCode
run --floor 486 --simd-functions -- UsesCmov UsesFcomi UsesCpuid UsesRdtsc UsesMmRegisters \
    -- PlainCode UsesBswap UsesCmpxchg UsesXadd ReadCpuidForSse2
[[ $failed -eq 0 ]] && echo "the instruction check refuses the fixture at the 386 and the 486 floor"
exit $failed
