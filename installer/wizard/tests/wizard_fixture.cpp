#include "installer/wizard/tests/wizard_fixture.h"

#include <algorithm>
#include <cstring>

#include "installer/engine/wizard_state.h"
#include "installer/wizard/progress_page.h"
#include "installer/wizard/wizard_resources.h"

using platform::sim::ControlKind;
using platform::sim::ControlTemplate;
using platform::sim::DialogTemplate;

namespace {

ControlTemplate Control(int id, ControlKind kind, const char* text = "",
                        platform::Size size = {}) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.clientSize = size;
  return c;
}

DialogTemplate Page(int id, const char* title, std::vector<ControlTemplate> controls) {
  DialogTemplate d;
  d.id = id;
  d.title = title;
  d.controls = std::move(controls);
  d.controls.push_back(Control(-1, ControlKind::Icon));
  return d;
}

std::vector<DialogTemplate> AllTemplates() {
  std::vector<DialogTemplate> all;
  all.push_back(Page(IDD_WELCOME, "Installer - Welcome",
                     {Control(IDC_WELCOME_NEXT, ControlKind::DefaultButton, "&Next >")}));
  all.push_back(Page(IDD_NO_LONG_NAMES, "Installer - No Long Filename Support",
                     {Control(IDC_NOLFN_UNPACK, ControlKind::DefaultButton, "&Unpack"),
                      Control(IDC_NOLFN_PREVIOUS, ControlKind::Button, "< &Previous")}));
  all.push_back(Page(IDD_LICENCE, "Installer - Licence",
                     {Control(IDC_LICENCE_NEXT, ControlKind::DefaultButton, "&Next >"),
                      Control(IDC_LICENCE_PREVIOUS, ControlKind::Button, "< &Previous"),
                      Control(IDC_LICENCE_EXIT, ControlKind::Button, "E&xit"),
                      Control(IDC_LICENCE_TEXT, ControlKind::Edit)}));
  all.push_back(Page(IDD_INSTALL_TYPE, "Installer - Install Type",
                     {Control(IDC_TYPE_NEXT, ControlKind::DefaultButton, "&Next >"),
                      Control(IDC_TYPE_CD, ControlKind::Radio, "CD Install (6.7 MB)"),
                      Control(IDC_TYPE_FULL, ControlKind::Radio, "Full Install (21.8 MB)"),
                      Control(IDC_TYPE_PREVIOUS, ControlKind::Button, "< &Previous")}));
  all.push_back(Page(IDD_TARGET_FOLDER, "Installer - Target Folder",
                     {Control(IDC_TARGET_NEXT, ControlKind::DefaultButton, "&Next >"),
                      Control(IDC_TARGET_FIELD, ControlKind::Edit),
                      Control(IDC_TARGET_BROWSE, ControlKind::Button, "&Browse.."),
                      Control(IDC_TARGET_PREVIOUS, ControlKind::Button, "< &Previous"),
                      Control(IDC_TARGET_RESET, ControlKind::Button, "&Reset")}));
  all.push_back(Page(IDD_CONFIRM, "Installer - Confirm Details",
                     {Control(IDC_CONFIRM_INSTALL, ControlKind::DefaultButton, "&Install"),
                      Control(IDC_CONFIRM_PREVIOUS, ControlKind::Button, "< &Previous"),
                      Control(IDC_CONFIRM_FOLDER, ControlKind::Text, "(TargetDir)")}));
  DialogTemplate progress =
      Page(IDD_PROGRESS, "",
           {Control(IDC_PROGRESS_QUIT, ControlKind::Button, "&Quit Install"),
            Control(IDC_PROGRESS_ACTION, ControlKind::Text, "(Current Action)"),
            Control(IDC_PROGRESS_STATUS, ControlKind::Text, "(Status)"),
            Control(IDC_PROGRESS_BAR, ControlKind::Frame, "", {232, 37})});
  progress.closeBox = false;
  progress.focusId = IDC_PROGRESS_QUIT;
  all.push_back(progress);
  all.push_back(Page(IDD_COMPLETE, "Installer - Install complete",
                     {Control(IDC_COMPLETE_EXIT, ControlKind::DefaultButton, "E&xit")}));
  DialogTemplate retry;
  retry.id = IDD_RETRY;
  retry.title = "Could not copy DLL";
  retry.closeBox = false;
  retry.clientSize = {331, 224};
  retry.focusId = IDC_RETRY_RETRY;
  retry.controls = {Control(IDC_RETRY_RETRY, ControlKind::DefaultButton, "&Retry"),
                    Control(IDC_RETRY_IGNORE, ControlKind::Button, "&Ignore"),
                    Control(IDC_RETRY_QUIT, ControlKind::DefaultButton, "&Quit")};
  all.push_back(retry);
  return all;
}

}  // namespace

void DefineWizardTemplates(platform::sim::CSimUi& ui) {
  for (const DialogTemplate& d : AllTemplates()) ui.DefineTemplate(d);
}

DialogTemplate WizardTemplate(int pageId) {
  for (const DialogTemplate& d : AllTemplates())
    if (d.id == pageId) return d;
  ADD_FAILURE() << "no template " << pageId;
  return DialogTemplate{};
}

DialogTemplate WithoutControl(DialogTemplate dialog, int controlId) {
  auto& c = dialog.controls;
  c.erase(std::remove_if(c.begin(), c.end(),
                         [&](const ControlTemplate& t) { return t.id == controlId; }),
          c.end());
  return dialog;
}

WizardTest::WizardTest() {
  machine.SetUi(&ui);
  DefineWizardTemplates(ui);
  machine.files.AddDrive('D');
  machine.files.MakeFolders(kSourceRoot);
  std::memset(SourceRoot, 0, sizeof SourceRoot);
  std::strcpy(SourceRoot, kSourceRoot);
  std::memset(TargetRoot, 0, sizeof TargetRoot);
  std::strcpy(TargetRoot, DefaultTargetRoot);
  InstallType = EDITION_IS_NET ? INSTALL_FULL : INSTALL_CD;
  IsWindowsNT = 0;
  CancelRequested.store(false);
  ProgressPos.store(0);
  ProgressTotal.store(0);
  SetInstallRunner(nullptr);
}

WizardTest::~WizardTest() { SetInstallRunner(nullptr); }

void WizardTest::ExpectScriptCompleted() {
  EXPECT_TRUE(ui.Errors().empty()) << ::testing::PrintToString(ui.Errors());
  EXPECT_TRUE(ui.ScriptFinished());
  EXPECT_EQ(ui.OpenDrawingContexts(), 0);
}

std::vector<std::string> WizardTest::MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& box : ui.MessageBoxes()) texts.push_back(box.text);
  return texts;
}
