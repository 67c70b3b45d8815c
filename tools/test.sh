#!/usr/bin/env bash
# The test command: host unit tests on the simulated platform, the Windows
# build's tests under Wine in a fresh prefix, then the sanitizer builds and
# a bounded fuzzing run (docs/reliability.md).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
jobs=$(nproc)
started=$SECONDS
stage() { echo "== $1 ($((SECONDS - started)) s)"; }

stage "host build and tests"
cmake --preset host >/dev/null
cmake --build --preset host -j "$jobs"
ctest --preset host -j "$jobs"

stage "Windows build and tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
tools/wine/session.sh ctest --preset windows

stage "sanitizers"
tools/sanitize.sh

stage "fuzzing"
tools/fuzz.sh 15

stage "all tests passed"
