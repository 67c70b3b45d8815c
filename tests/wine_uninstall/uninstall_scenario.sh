#!/usr/bin/env bash
# uninstall_scenario.sh INSTALL_DRIVER UNINSTALL_DRIVER IMAGE SHOTS [INSTALL [HOW]]
# The life of one install under Wine, in the fresh prefix of its own that
# tools/wine/isolated.sh gives each test (so that no other test's install
# counts): snapshots of drive C:, HKCR and
# HKCU\Software; an install from IMAGE through its pages (the installer
# driver's scenario INSTALL: full-install, NetSetup's full install, unless
# another is named, such as cd-install);
# UnInstall.exe started from the start menu's shortcut and confirmed (HOW
# "shortcut", the default) or started as "UnInstall.exe /S" (HOW
# "unattended": it must end by itself with exit code 0, asking nothing); a
# restart (wineboot -r carries out the deletions set for it); the same
# snapshots again. Everything that differs must be what the uninstall log
# never records: the fonts, the shared DLLs and their registrations, the
# stored "InstallDir" and the folders above the target that the confirm
# page made. Run alone, it makes its own session.
set -uo pipefail
export LC_ALL=C  # one sort order for sort and comm
if [[ $# -lt 4 || $# -gt 6 ]]; then
  echo "usage: $0 INSTALL_DRIVER UNINSTALL_DRIVER IMAGE SHOTS [INSTALL [HOW]]" >&2
  exit 2
fi
install_driver=$1 uninstall_driver=$2 image=$3 shots=$4 install=${5:-full-install} how=${6:-shortcut}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${PAGEMINT_WINE_SESSION:-}" ]]; then
  exec "$here/../../tools/wine/isolated.sh" bash "$0" "$@"
fi
scenario="$here/../wine_installer/run_scenario.sh"
started=$SECONDS
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-uninstall.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Wine draws the captions itself, so that the screenshots show them.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

target='C:\Program Files\Nimbra\Pagemint'
target_unix="$WINEPREFIX/drive_c/Program Files/Nimbra/Pagemint"

# Files and folders of drive C: with their sizes, less the temporary
# folders that Wine's own programs write to.
snapshot_files() {
  (cd "$WINEPREFIX/drive_c" &&
    find . \( -path ./windows/temp -o -path './users/*/Temp' -o -path './users/*/AppData/Local/Temp' \) -prune \
      -o -type d -printf 'dir  %P\n' -o -type f -printf 'file %P (%s bytes)\n') | sort
}
# Each value of a registry tree as "key | value", less what Wine changes
# by itself (its window, session and font-cache bookkeeping, and the
# explorer settings its explorer writes when the install opens the fonts
# folder).
snapshot_registry() {
  local root=$1 out="$work/export.reg"
  rm -f "$out"
  timeout 60 wine reg export "$root" "$out" /y >/dev/null 2>&1
  iconv -f UTF-16LE -t UTF-8 "$out" | sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' |
    awk '/^\[/ { key = $0; print key " |"; next } NF { print key " | " $0 }' |
    grep -v -E '^\[HKEY_CURRENT_USER\\Software\\Wine\\(X11 Driver|Explorer|DirectInput|Fonts)|Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\(SessionInfo|MountPoints2|Advanced)|^\[HKEY_CLASSES_ROOT\\Local Settings'
}
snapshot() {
  snapshot_files >"$work/$1.files"
  { snapshot_registry HKCR; snapshot_registry 'HKCU\Software'; } | sort >"$work/$1.registry"
}

snapshot before
echo "---- $install into $target (at $((SECONDS - started)) s)"
bash "$scenario" "$install_driver" "$install" "$image" "$shots" --target "$target" ||
  fail "the install"
timeout 60 wine "$uninstall_driver" com registered >/dev/null 2>&1 ||
  echo "  (the component was not creatable after the install)"

if [[ $how == unattended ]]; then
  echo "---- UnInstall.exe /S (at $((SECONDS - started)) s)"
  # A question or a message box would wait for an answer until the timeout.
  timeout 300 wine "$target\\UnInstall.exe" /S >/dev/null 2>&1
  code=$?
  [[ $code == 0 ]] || fail "UnInstall.exe /S ended with exit code $code, not 0 (removed)"
else
  echo "---- UnInstall.exe from the shortcut (at $((SECONDS - started)) s)"
  bash "$scenario" "$uninstall_driver" uninstall "$image" "$shots" || fail "the uninstall"
fi
[[ -e "$target_unix/PM.UNI" ]] && fail "PM.UNI is still there"
[[ -e "$target_unix/UnInstall.exe" ]] || fail "UnInstall.exe went before the restart, while it ran"

echo "---- restart (at $((SECONDS - started)) s)"
timeout 120 wineserver -k >/dev/null 2>&1
timeout 300 wineboot -r >/dev/null 2>&1
timeout 120 wineserver -w
[[ -e "$target_unix/UnInstall.exe" ]] && fail "UnInstall.exe is still there after the restart"
[[ -e "$target_unix" ]] && fail "the target folder is still there after the restart"

snapshot after
# What is allowed to differ, as "+ line" (added) or "- line" (gone).
shared_dlls=$(ls "$image/net/System/SSR Dlls" | tr '\n' '|' | sed 's/|$//')
fonts='Mint (Sans|Serif|Mono)( Bold)?( Italic)?\.ttf'
allowed="^\+ (dir  Program Files/Nimbra|file windows/Fonts/$fonts \(|file windows/system32/($shared_dlls) \(|\[HKEY_CURRENT_USER\\\\Software\\\\Nimbra(\\\\Pagemint(\\\\Startup)?)?\]|\[HKEY_CURRENT_USER\\\\Software\\\\Nimbra\\\\PagemintTest|\[HKEY_CLASSES_ROOT\\\\(CLSID\\\\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D\}|CComUmbracast))"
diff_of() {
  comm -13 "$work/before.$1" "$work/after.$1" | sed 's/^/+ /'
  comm -23 "$work/before.$1" "$work/after.$1" | sed 's/^/- /'
}
{ diff_of files; diff_of registry; } >"$work/changes"
echo "---- left after the uninstall and the restart ($(wc -l <"$work/changes") lines):"
sed 's/^/  /' "$work/changes"
unexpected=$(grep -v -E "$allowed" "$work/changes")
[[ -n $unexpected ]] && fail "changes that are not what the uninstall leaves on purpose:"$'\n'"$unexpected"
grep -q -E "^\+ \[HKEY_CURRENT_USER\\\\Software\\\\Nimbra\\\\Pagemint\\\\Startup\] \| \"InstallDir\"" "$work/changes" ||
  fail "the stored InstallDir is not there"

# The shared DLLs stay (no log records them), and with them the component's
# registration.
timeout 60 wine "$uninstall_driver" com registered || fail "the component after the uninstall"

# The unattended run's other outcomes, each by its exit code alone: a second
# run finds no log; an option it does not know changes nothing.
if [[ $how == unattended ]]; then
  none_folder="$WINEPREFIX/drive_c/PM No Log"
  mkdir -p "$none_folder"
  cp "$image/net/UnInstall.exe" "$none_folder/"
  timeout 120 wine 'C:\PM No Log\UnInstall.exe' /S >/dev/null 2>&1
  code=$?
  [[ $code == 2 ]] || fail "UnInstall.exe /S without a log ended with $code, not 2 (nothing to remove)"
  printf 'read me\r\n' >"$none_folder/Readme.txt"
  printf '<UnInstall Infomation>\r\n1 C:\\PM No Log\\Readme.txt\r\n' >"$none_folder/PM.UNI"
  timeout 120 wine 'C:\PM No Log\UnInstall.exe' /S /Q >/dev/null 2>&1
  code=$?
  [[ $code == 5 ]] || fail "UnInstall.exe /S /Q ended with $code, not 5 (unknown option)"
  [[ -e "$none_folder/Readme.txt" && -e "$none_folder/PM.UNI" ]] || fail "an unknown option changed something"
  echo "$failures failure(s) in $((SECONDS - started)) s"
  [[ $failures == 0 ]]
  exit
fi

# A log line of kind 4 (a DLL that an install copied and registered):
# UnInstall.exe calls its DllUnregisterServer and deletes it, and the
# component can no longer be created.
echo "---- a log that names the component as a registered DLL (at $((SECONDS - started)) s)"
dll_folder="$WINEPREFIX/drive_c/PM DLL Line"
mkdir -p "$dll_folder" "$shots/dll-line"
cp "$image/net/UnInstall.exe" "$dll_folder/"
printf '<UnInstall Infomation>\r\n4 C:\\windows\\system32\\ComUmbracast.dll\r\n' >"$dll_folder/PM.UNI"
bash "$scenario" "$uninstall_driver" uninstall "$image" "$shots/dll-line" \
  --program 'C:\PM DLL Line\UnInstall.exe' || fail "the uninstall of the DLL line"
[[ -e "$WINEPREFIX/drive_c/windows/system32/ComUmbracast.dll" ]] && fail "ComUmbracast.dll is still there"
timeout 60 wine "$uninstall_driver" com unregistered || fail "the component after its DLL line"

# A folder of the install replaced by a symbolic link to the user's own
# folder (Wine reports a Unix symbolic link as a reparse point, as Windows
# does a junction): the lines through it are left alone, the user's files
# stay. Windows removes the link itself; Wine cannot, so the closing message
# is not judged here.
echo "---- a folder replaced by a link to the user's files (at $((SECONDS - started)) s)"
link_folder="$WINEPREFIX/drive_c/PM Link"
users_folder="$WINEPREFIX/drive_c/PM Users Own"
mkdir -p "$link_folder" "$users_folder/Pages" "$shots/link"
cp "$image/net/UnInstall.exe" "$link_folder/"
printf 'page\r\n' >"$users_folder/Index.htm"
printf 'page\r\n' >"$users_folder/Pages/a.htm"
ln -s "$users_folder" "$link_folder/Help"
printf '<UnInstall Infomation>\r\n1 C:\\PM Link\\Help\\Pages\\a.htm\r\n2 C:\\PM Link\\Help\\Pages\r\n1 C:\\PM Link\\Help\\Index.htm\r\n2 C:\\PM Link\\Help\r\n' \
  >"$link_folder/PM.UNI"
bash "$scenario" "$uninstall_driver" uninstall "$image" "$shots/link" \
  --program 'C:\PM Link\UnInstall.exe' --closing any || fail "the uninstall through a link"
[[ -e "$users_folder/Index.htm" && -e "$users_folder/Pages/a.htm" ]] ||
  fail "the uninstall removed the user's files through the link"

# Windows 98: the program goes through WININIT.INI's [rename] section, in
# its short form, which Wine's wineboot carries out at the restart as
# Windows 98 does (the file is then renamed WININIT.BAK).
echo "---- the same on Windows 98 (at $((SECONDS - started)) s)"
timeout 60 wine reg add 'HKCU\Software\Wine' /v Version /d win98 /f >/dev/null 2>&1
win98_folder="$WINEPREFIX/drive_c/PM Win98 Uninstall"
mkdir -p "$win98_folder" "$shots/windows-98"
cp "$image/net/UnInstall.exe" "$win98_folder/"
printf 'read me\r\n' >"$win98_folder/Readme.txt"
printf '<UnInstall Infomation>\r\n1 C:\\PM Win98 Uninstall\\Readme.txt\r\n' >"$win98_folder/PM.UNI"
bash "$scenario" "$uninstall_driver" uninstall "$image" "$shots/windows-98" \
  --program 'C:\PM Win98 Uninstall\UnInstall.exe' || fail "the uninstall on Windows 98"
wininit="$WINEPREFIX/drive_c/windows/wininit.ini"
[[ -e "$wininit" ]] || wininit="$WINEPREFIX/drive_c/windows/WININIT.INI"
echo "WININIT.INI:"
sed 's/^/  /' "$wininit" 2>/dev/null || fail "no WININIT.INI in the Windows folder"
# Short names: no blanks, at most 8 characters and a 3-letter extension.
tr -d '\r' <"$wininit" 2>/dev/null | grep -q -i -E '^NUL=C:\\[^\\ .]{1,8}\\[^\\ .]{1,8}\.EXE$' ||
  fail "WININIT.INI does not name the program in its short form"
[[ -e "$win98_folder/Readme.txt" ]] && fail "Readme.txt is still there"
timeout 120 wineserver -k >/dev/null 2>&1
timeout 300 wineboot -r >/dev/null 2>&1
timeout 120 wineserver -w
[[ -e "$win98_folder/UnInstall.exe" ]] && fail "UnInstall.exe is still there after the Windows 98 restart"

echo "$failures failure(s) in $((SECONDS - started)) s"
[[ $failures == 0 ]]
