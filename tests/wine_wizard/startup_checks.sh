# Start-up checks under Wine, sourced by wine_wizard_test.sh: the Windows
# versions and the OLEAUT32 versions each installer refuses or accepts.

win3_text="Nimbra Pagemint will not run on a machine using windows 3.x. Install terminating."
version_text="Nimbra Pagemint will only run on a machine with Windows95, Windows98 or
Windows NT version 4 and above. Install terminating."
older_intro="The installer has detected that this computer has an older version of the file OLEAUT32.DLL. Nimbra Pagemint requires a newer version of this file to be able to run. Please go to "
older_text_CdSetup="${older_intro}the Pagemint directory on the CD, run AXDIST.EXE and then reboot your computer. This will put the newer version of the OLEAUT32.DLL on your computer"
older_text_NetSetup="${older_intro}our download page at '${OLEAUT_UPDATE_PAGE}' and download AXDIST.EXE. This program will install a number of files which will remedy the problem."

set_version() { "$run" reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1; }

# refused PROGRAM TITLE TEXT SHOT LABEL: the box, no page beside it, and the
# program ends once it is answered.
refused() {
  start "$1.exe"
  expect_box "$2" "$3" 1 "$4" "$5"
  probe wait "Installer - Welcome" 0 >/dev/null && fail "$5: a page is shown after the refusal"
  finish "$1 after \"$2\""
}

# accepted PROGRAM SHOT: the welcome page opens; its close box ends the program.
accepted() {
  start "$1.exe"
  if expect_page "Installer - Welcome" "$2"; then
    probe close "Installer - Welcome"
  else
    for title in Error Warning "Older File Detected"; do
      probe message "$title" 0 1 && true  # what it showed instead, for the log
    done
  fi
  finish "$1 on $2"
}

for program in CdSetup NetSetup; do
  set_version win31
  refused "$program" Error "$win3_text" "$program-refused-win31" "$program refuses win31"
  set_version nt351
  refused "$program" Error "$version_text" "$program-refused-nt351" "$program refuses nt351"
  for version in win98 nt40 winxp; do
    set_version "$version"
    accepted "$program" "$program-welcome-$version"
  done
done
set_version winxp

# ---- OLEAUT32 ----
# Wine answers version queries on the system folder's oleaut32.dll from its
# built-in copy, whatever lies on disk, unless the override says native:
# with the file replaced and no override the query still reads 6.0.
system_dll="$WINEPREFIX/drive_c/windows/system32/oleaut32.dll"
system_dll_windows='C:\windows\system32\oleaut32.dll'
override_key='HKCU\Software\Wine\DllOverrides'
cp -p "$system_dll" "$work/oleaut32.dll.original"
restore_oleaut32() {
  "$run" reg delete "$override_key" /v oleaut32 /f >/dev/null 2>&1
  [[ -f $work/oleaut32.dll.original ]] && cp -p "$work/oleaut32.dll.original" "$system_dll"
}

# Wine's own library passes.
own=$(probe version "$system_dll_windows")
major=${own%%.*} minor=${own#*.}
if [[ $own =~ ^[0-9]+\.[0-9]+$ ]] && ((major > 2 || (major == 2 && minor >= 20))); then
  pass "Wine's oleaut32.dll is $own"
else
  fail "Wine's oleaut32.dll reads \"$own\", not 2.20 or newer"
fi
for program in CdSetup NetSetup; do accepted "$program" "$program-oleaut32-wine"; done

"$run" reg add "$override_key" /v oleaut32 /d native /f >/dev/null 2>&1
# version  outcome: older than 2.20 refused, 2.20 and newer accepted; 1.30
# and 3.0 catch a comparison of the minor number alone.
while read -r version outcome; do
  cp "$oleaut_dir/oleaut32-$version.dll" "$system_dll"
  check "planted oleaut32.dll reads $version" "$version" "$(probe version "$system_dll_windows")"
  for program in CdSetup NetSetup; do
    if [[ $outcome == refused ]]; then
      text_var="older_text_$program"
      refused "$program" "Older File Detected" "${!text_var}" "$program-oleaut32-$version" \
        "$program refuses OLEAUT32 $version"
    else
      accepted "$program" "$program-oleaut32-$version"
    fi
  done
done <<'CASES'
2.10 refused
1.30 refused
2.20 accepted
3.0 accepted
CASES
restore_oleaut32
cmp -s "$work/oleaut32.dll.original" "$system_dll" && pass "oleaut32.dll put back" ||
  fail "oleaut32.dll not put back"
"$run" reg query "$override_key" /v oleaut32 >/dev/null 2>&1 && fail "oleaut32 override left behind"
check "Wine's oleaut32.dll answers again" "$own" "$(probe version "$system_dll_windows")"
