# A whole CD install under Wine, sourced by wine_wizard_test.sh: licence,
# install type, target, confirm, then an install from this source, which
# lacks the product's files: every shared DLL brings up the retry dialog
# (Ignore), the questions are answered Yes, and the completion page ends it.

mv "$source/LongFilename.txt" "$source/LongFil~1.txt"
# Without long file names: the unpack offer, and back.
start CdSetup.exe
if expect_page "$welcome" CdSetup-101; then
  go "$welcome" 1001 "Installer - No Long Filename Support" CdSetup-115 &&
    go "Installer - No Long Filename Support" 1025 "$welcome" CdSetup-101-again
  probe close "$welcome"
fi
finish "CdSetup short-name tour"
mv "$source/LongFil~1.txt" "$source/LongFilename.txt"

start CdSetup.exe
tour_ok=0
# A folder of this run's own, so that the install asks to create it.
tour_target="$here_windows\\tour target"
if expect_page "$welcome" CdSetup-tour-101 && go "$welcome" 1001 "$licence" CdSetup-tour-116 &&
  go "$licence" 1027 "$type_page" CdSetup-tour-114 && go "$type_page" 1022 "$target" CdSetup-tour-106; then
  probe type "$target" 1003 "$tour_target"
  go "$target" 1001 "$confirm" CdSetup-tour-107 &&
    check "confirm page shows the typed target" "$tour_target" "$(probe text "$confirm" 1009)"
  probe click "$confirm" 1007
  if probe wait Warning 30 >/dev/null; then
    sleep 0.5
    shot CdSetup-tour-107-create-question
    probe message Warning 5 6 >/dev/null
    # The confirm page stays open beneath the progress page, hidden.
    probe gone "$confirm" 20 && pass "confirm page hidden during the install" ||
      fail "confirm page still shown during the install"
    # The progress page is shot under its first question: until the run
    # waits for the user, its stream of status texts keeps the page from
    # repainting under Xvfb.
    retry_shot=0 question_shot=0
    for _ in $(seq 1 30); do
      shown=$(probe which 120 "Could not copy DLL" Warning "Installer - Install complete") || break
      case $shown in
        "Could not copy DLL")
          if [[ $retry_shot == 0 ]]; then sleep 0.5; shot CdSetup-tour-113; retry_shot=1; fi
          probe click "Could not copy DLL" 1018
          probe gone "Could not copy DLL" 10 ;;
        Warning)
          if [[ $question_shot == 0 ]]; then sleep 0.5; shot CdSetup-tour-108; question_shot=1; fi
          probe message Warning 5 6 >/dev/null
          probe gone Warning 10 ;;
        *)
          sleep 0.5
          shot CdSetup-tour-109
          tour_ok=1
          probe click "Installer - Install complete" 1014
          break ;;
      esac
    done
  fi
fi
[[ $tour_ok == 1 ]] && pass "CdSetup reached the completion page" || fail "CdSetup tour stopped early"
finish "CdSetup tour"
[[ -f $work/tour\ target/PM.UNI ]] && pass "the tour wrote PM.UNI" || fail "no PM.UNI in the tour's target"
# The install ends by opening the fonts folder in the shell; closed here, so
# that no window of this test outlives it.
if [[ $tour_ok == 1 ]]; then
  probe folder Fonts 10 && pass "the install opened the fonts folder" ||
    fail "no fonts folder window after the install"
fi
