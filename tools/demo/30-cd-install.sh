#!/usr/bin/env bash
# Demonstration: an unattended CD install under Wine. Builds the installation
# image (build/windows/image/cd and net), runs CdSetup.exe from image/cd in a
# fresh Wine session through the installer driver (CD install into the
# default folder, every question answered), prints what was installed and
# leaves a screenshot of every page in out/screenshots/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$(pwd)
# The main job builds in build/windows; another build folder and output
# folder can be named for a trial run.
build=${PAGEMINT_DEMO_BUILD:-build/windows}
out=${PAGEMINT_DEMO_OUT:-out}
target='C:\Program Files\Nimbra\Pagemint'

if [[ "${1:-}" == "--inside-session" ]]; then
  # Runs inside tools/wine/session.sh: WINEPREFIX and DISPLAY are set.
  driver=$build/tests/wine_installer/wine_installer_driver.exe
  bash tests/wine_installer/run_scenario.sh "$driver" cd-install "$root/$build/image" \
    "$PAGEMINT_DEMO_SHOTS" --target "$target"
  installed="$WINEPREFIX/drive_c/Program Files/Nimbra/Pagemint"
  echo
  echo "Installed into $target:"
  (cd "$installed" && find . -type f | sed 's|^\./||' |
     awk '{ folder = "(root)"; if (index($0, "/")) { folder = $0; sub(/\/[^\/]*$/, "", folder) }
            n[folder]++ }
          END { for (f in n) printf "  %5d files  %s\n", n[f], f }' | sort -k3)
  system32="$WINEPREFIX/drive_c/windows/system32"
  echo "  shared DLLs in the system folder:"
  for dll in ComUmbracast PMImage PMFilter PMText PMButton PMTexture PMPrompt; do
    [[ -f "$system32/$dll.dll" ]] && echo "    $dll.dll"
  done
  echo
  echo "PM.UNI (first lines of $(wc -l <"$installed/PM.UNI") lines):"
  head -n 8 "$installed/PM.UNI" | tr -d '\r' | sed 's/^/  /'
  echo
  echo "InstallDir:"
  timeout 60 wine reg query 'HKCU\Software\Nimbra\Pagemint\Startup' /v InstallDir 2>/dev/null |
    tr -d '\r' | grep InstallDir | sed 's/^ */  /'
  exit 0
fi

if [[ "$build" == build/windows ]]; then cmake --preset windows >/dev/null; fi
cmake --build "$build" -j "$(nproc)" --target installation_image wine_installer_driver >/dev/null
rm -rf "$out/screenshots"
mkdir -p "$out/screenshots"
PAGEMINT_DEMO_SHOTS=$(cd "$out/screenshots" && pwd) tools/wine/session.sh bash "$0" --inside-session
echo
echo "Screenshots of every page:"
ls "$out/screenshots" | sed "s|^|  $out/screenshots/|"
