#!/usr/bin/env bash
# Runs one Windows program under Wine in the prefix of this test run.
# tools/wine/session.sh sets WINEPREFIX and DISPLAY; without them this makes
# a throw-away prefix of its own so that a single test can run by hand.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${PAGEMINT_WINE_SESSION:-}" ]]; then
  exec "$here/session.sh" "$here/run.sh" "$@"
fi
export WINEDEBUG=${WINEDEBUG:--all}
exec timeout "${PAGEMINT_WINE_TIMEOUT:-300}" wine "$@"
