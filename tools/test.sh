#!/usr/bin/env bash
# The test command: host unit tests on the simulated platform, then the
# Windows build's tests under Wine in a fresh prefix.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
jobs=$(nproc)

cmake --preset host >/dev/null
cmake --build --preset host -j "$jobs"
ctest --preset host -j "$jobs"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
tools/wine/session.sh ctest --preset windows
