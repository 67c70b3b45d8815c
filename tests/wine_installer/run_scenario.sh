#!/usr/bin/env bash
# run_scenario.sh DRIVER SCENARIO IMAGE SHOTS [DRIVER OPTIONS...]
# Runs one scenario of the installer driver under Wine and takes the
# screenshots it asks for: for each line "PAGEMINT-SCREENSHOT <png>" the
# screen is saved with ImageMagick's import and <png>.done tells the driver
# to go on. Needs the Wine session (WINEPREFIX, DISPLAY) of
# tools/wine/session.sh; the exit code is the driver's.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
driver=$1 scenario=$2 image=$3 shots=$4
shift 4
mkdir -p "$shots"

status=1
while IFS= read -r line; do
  line=${line%$'\r'}
  case "$line" in
    PAGEMINT-SCREENSHOT\ *)
      png=${line#PAGEMINT-SCREENSHOT }
      timeout 20 import -window root "$png" >/dev/null 2>&1 || echo "  (screenshot $png failed)"
      : >"$png.done"
      ;;
    # Programs the installer started (the fonts folder's explorer window)
    # may hold the output open after the driver ended.
    PAGEMINT-EXIT\ *) status=${line#PAGEMINT-EXIT }; break ;;
    *) printf '%s\n' "$line" ;;
  esac
done < <(
  PAGEMINT_WINE_TIMEOUT=${PAGEMINT_WINE_TIMEOUT:-500} \
    "$here/../../tools/wine/run.sh" "$driver" "$scenario" "$image" --shots "$shots" "$@" 2>&1
  echo "PAGEMINT-EXIT $?"
)
exit "$status"
