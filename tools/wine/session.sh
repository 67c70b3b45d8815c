#!/usr/bin/env bash
# session.sh COMMAND...: runs COMMAND with a fresh 32-bit Wine prefix in a
# temporary folder and a headless X server, then stops both. The prefix is
# made once for the whole command, not once per test.
set -euo pipefail

workdir=$(mktemp -d "${TMPDIR:-/tmp}/pagemint-wine.XXXXXX")
export WINEPREFIX="$workdir/prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export PAGEMINT_WINE_SESSION=1

xvfb_pid=""
cleanup() {
  set +e
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" >/dev/null 2>&1 && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb picks a free display itself and reports its number.
fifo="$workdir/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$fifo"
export DISPLAY=":$number"

timeout 300 wineboot -i >/dev/null 2>&1
timeout 120 wineserver -w

"$@"
