#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan) and runs
# each for a bounded time from its committed seed corpus, going on past
# crashes; prints executions and crashing inputs per target, and the
# distinct failures those inputs give when replayed.
# Usage: tools/fuzz.sh [seconds per target, default 15]
# Environment: FUZZ_BUILD (default build/fuzz) is the build folder; inputs
# that crash are kept in $FUZZ_BUILD/crashes, the grown corpus in
# $FUZZ_BUILD/corpus (the committed seeds in fuzz/corpus are not changed).
# Exit status 1 when any target found a crashing input.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-15}
build=${FUZZ_BUILD:-build/fuzz}
targets=(fuzz_umbracast_compute fuzz_licence_text fuzz_target_folder fuzz_install_files)

cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
found=0
printf '%-24s %12s %8s\n' target executions crashes
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  log="$build/$t.log"
  # An input that runs longer than 10 s counts as a crash (a timeout).
  (cd "$build" && "./$t" -fork=1 -ignore_crashes=1 -timeout=10 -max_total_time="$seconds" \
      -artifact_prefix="crashes/$t/" "corpus/$t" >"$t.log" 2>&1) || true
  # Fork mode's status lines: "#N: cov: ... oom/timeout/crash: a/b/c ...".
  last=$(grep -E '^#[0-9]+:' "$log" | tail -1 || true)
  execs=$(echo "$last" | sed -n 's/^#\([0-9]*\):.*/\1/p')
  count=$(find "$crashes" -type f \( -name 'crash-*' -o -name 'timeout-*' \) | wc -l)
  printf '%-24s %12s %8s\n' "$t" "${execs:-0}" "$count"
  if [[ $count -gt 0 ]]; then
    found=1
    # The distinct failures, from replaying up to 50 of the inputs.
    for input in $(find "$crashes" -type f \( -name 'crash-*' -o -name 'timeout-*' \) | head -50); do
      timeout 60 "$build/$t" -timeout=10 "$input" 2>&1 |
        grep -m1 -E 'fuzz check failed|runtime error|ERROR: AddressSanitizer|ERROR: libFuzzer: timeout' |
        sed -e 's/"[^"]*"/"…"/g' -e 's/^[^ ]*\/work\/main\///' || true
    done | sort | uniq -c | sed 's/^/    /'
  fi
done
exit $found
