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

display=""
xvfb_pid=""
cleanup() {
  set +e
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" >/dev/null 2>&1 && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

timeout 300 wineboot -i >/dev/null 2>&1
timeout 120 wineserver -w

"$@"
