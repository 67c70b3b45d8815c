#!/usr/bin/env bash
# wine_wizard_test.sh CDSETUP NETSETUP PROBE SCREENSHOTS
# Runs inside tools/wine/session.sh (a fresh prefix and a headless X server).
# Both installers start from a small source folder, show their welcome page
# and close; Windows 3.x and NT 3.51 are refused with their messages, Windows
# 98, NT 4 and XP accepted. A tour of the pages leaves a screenshot of each
# in SCREENSHOTS.
set -uo pipefail
if [[ $# -ne 4 ]]; then echo "usage: $0 CDSETUP NETSETUP PROBE SCREENSHOTS" >&2; exit 2; fi
cd_setup=$1 net_setup=$2 probe_exe=$3 shots=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run="$here/../../tools/wine/run.sh"
export PAGEMINT_WINE_TIMEOUT=${PAGEMINT_WINE_TIMEOUT:-240}

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-wizard.XXXXXX")
startup_key='HKCU\Software\Nimbra\Pagemint\Startup'
# The prefix is shared with the other tests of the run: start without a
# stored folder, and leave no stored folder, Windows version or window
# decoration setting behind.
cleanup() {
  "$run" reg delete "$startup_key" /f >/dev/null 2>&1
  "$run" reg delete 'HKCU\Software\Wine' /v Version /f >/dev/null 2>&1
  "$run" reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
"$run" reg delete "$startup_key" /f >/dev/null 2>&1
source="$work/CD"
mkdir -p "$source" "$shots"
rm -f "$shots"/*.png  # only what this run saw
cp "$cd_setup" "$source/CdSetup.exe"
cp "$net_setup" "$source/NetSetup.exe"
: >"$source/LongFilename.txt"
printf 'Licence Agreement for Nimbra Pagemint\nYou may install this product on one computer.\nLast line without a line end' >"$source/Licence.txt"

# No window manager runs under Xvfb: Wine draws the captions itself, so
# that the screenshots show them.
"$run" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
probe() { "$run" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
shot() { import -window root "$shots/$1.png" 2>/dev/null || fail "screenshot $1"; }
set_version() { "$run" reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1; }
start() { (cd "$source" && exec "$run" "$1" >/dev/null 2>&1) & installer_pid=$!; }
# The installer must be gone within its run's timeout.
finish() {
  local label=$1
  if wait "$installer_pid"; then pass "$label ended"; else fail "$label did not end cleanly"; fi
}
expect_page() {  # title screenshot-name
  if probe wait "$1" 60 >/dev/null; then
    sleep 1
    shot "$2"
    pass "page \"$1\""
  else
    fail "page \"$1\" not shown"
    return 1
  fi
}

win3_text="Nimbra Pagemint will not run on a machine using windows 3.x. Install terminating."
version_text="Nimbra Pagemint will only run on a machine with Windows95, Windows98 or
Windows NT version 4 and above. Install terminating."

# ---- start-up refusals and acceptances ----
for program in CdSetup NetSetup; do
  for version in win31 nt351; do
    set_version "$version"
    start "$program.exe"
    if probe wait Error 60 >/dev/null; then
      sleep 1
      shot "$program-refused-$version"
      text=$(probe message Error 5 1)
      if [[ $version == win31 ]]; then want=$win3_text; else want=$version_text; fi
      if [[ $text == "$want" ]]; then pass "$program refuses $version"; else fail "$program on $version said: $text"; fi
    else
      fail "$program shows no refusal on $version"
    fi
    finish "$program on $version"
  done
  for version in win98 nt40 winxp; do
    set_version "$version"
    start "$program.exe"
    if expect_page "Installer - Welcome" "$program-welcome-$version"; then
      probe close "Installer - Welcome"
    else
      # Whatever it showed instead, for the log.
      probe message Error 1 1 && true
      probe message Warning 1 1 && true
      probe message "Older File Detected" 1 1 && true
    fi
    finish "$program on $version"
  done
done

# ---- a tour of the pages (Windows XP) ----
set_version winxp

# NetSetup: welcome, then straight to the target folder.
start NetSetup.exe
if expect_page "Installer - Welcome" NetSetup-101; then
  probe click "Installer - Welcome" 1001
  expect_page "Installer - Target Folder" NetSetup-106 && probe close "Installer - Target Folder"
fi
finish "NetSetup tour"

# CdSetup without long file names: the unpack offer.
mv "$source/LongFilename.txt" "$source/LongFil~1.txt"
start CdSetup.exe
if expect_page "Installer - Welcome" CdSetup-101; then
  probe click "Installer - Welcome" 1001
  if expect_page "Installer - No Long Filename Support" CdSetup-115; then
    probe click "Installer - No Long Filename Support" 1025
    expect_page "Installer - Welcome" CdSetup-101-again && probe close "Installer - Welcome"
  fi
fi
finish "CdSetup short-name tour"
mv "$source/LongFil~1.txt" "$source/LongFilename.txt"

# CdSetup all the way: licence, install type, target, confirm, then an
# install from this source, which lacks the product's files: every shared DLL
# brings up the retry dialog (Ignore), the questions are answered Yes, and
# the completion page ends it.
start CdSetup.exe
tour_ok=0
tour_target=""
if expect_page "Installer - Welcome" CdSetup-101 &&
  probe click "Installer - Welcome" 1001 && expect_page "Installer - Licence" CdSetup-116 &&
  probe click "Installer - Licence" 1027 && expect_page "Installer - Install Type" CdSetup-114 &&
  probe click "Installer - Install Type" 1022 && expect_page "Installer - Target Folder" CdSetup-106; then
  shown=$(probe text "Installer - Target Folder" 1003)
  [[ $shown == 'C:\Program Files\Nimbra\Pagemint' ]] && pass "target page offers the default" ||
    fail "target page offers: $shown"
  # A folder of this run's own, so that the install asks to create it.
  tour_target="C:\Pagemint Tour ${RANDOM}${RANDOM}"
  probe type "Installer - Target Folder" 1003 "$tour_target"
  probe click "Installer - Target Folder" 1001
fi
if expect_page "Installer - Confirm Details" CdSetup-107; then
  shown=$(probe text "Installer - Confirm Details" 1009)
  [[ $shown == "$tour_target" ]] && pass "confirm page shows the typed target" ||
    fail "confirm page shows: $shown"
  probe click "Installer - Confirm Details" 1007
  if probe wait Warning 30 >/dev/null; then
    sleep 1
    shot CdSetup-107-create-question
    probe message Warning 5 6 >/dev/null
    # The confirm page stays open beneath the progress page, hidden.
    if probe gone "Installer - Confirm Details" 20; then pass "confirm page hidden during the install"
    else fail "confirm page still shown during the install"; fi
    # The progress page is shot under its first question: until the run
    # waits for the user, its stream of status texts keeps the page from
    # repainting under Xvfb.
    retry_shot=0 question_shot=0
    for _ in $(seq 1 30); do
      shown=$(probe which 120 "Could not copy DLL" Warning "Installer - Install complete") || break
      case $shown in
        "Could not copy DLL")
          if [[ $retry_shot == 0 ]]; then sleep 1; shot CdSetup-113; retry_shot=1; fi
          probe click "Could not copy DLL" 1018
          probe gone "Could not copy DLL" 10 ;;
        Warning)
          if [[ $question_shot == 0 ]]; then sleep 1; shot CdSetup-108; question_shot=1; fi
          probe message Warning 5 6 >/dev/null
          probe gone Warning 10 ;;
        *)
          sleep 1
          shot CdSetup-109
          tour_ok=1
          probe click "Installer - Install complete" 1014
          break ;;
      esac
    done
  fi
fi
if [[ $tour_ok == 1 ]]; then
  pass "CdSetup reached the completion page"
else
  fail "CdSetup tour stopped early"
  kill "$installer_pid" 2>/dev/null  # timeout passes it on to the installer
fi
finish "CdSetup tour"

echo "screenshots in $shots"
ls "$shots"
[[ $failures == 0 ]]
