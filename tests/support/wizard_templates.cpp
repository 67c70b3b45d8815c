#include "tests/support/wizard_templates.h"

#include <algorithm>
#include <utility>

#include "installer/wizard/wizard_resources.h"

using platform::sim::ControlKind;
using platform::sim::ControlTemplate;
using platform::sim::DialogTemplate;

namespace {

// Sizes of the controls the install run measures or writes into.
constexpr platform::Size kButtonSize = {75, 23};
constexpr platform::Size kStatusLineSize = {225, 16};
// 155 x 23 dialog units.
constexpr platform::Size kProgressBarSize = {232, 37};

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

DialogTemplate ProgressPage() {
  DialogTemplate progress =
      Page(IDD_PROGRESS, "",
           {Control(IDC_PROGRESS_QUIT, ControlKind::Button, "&Quit Install", kButtonSize),
            Control(IDC_PROGRESS_ACTION, ControlKind::Text, "(Current Action)", kStatusLineSize),
            Control(IDC_PROGRESS_STATUS, ControlKind::Text, "(Status)", kStatusLineSize),
            Control(IDC_PROGRESS_BAR, ControlKind::Frame, "", kProgressBarSize)});
  progress.closeBox = false;
  progress.focusId = IDC_PROGRESS_QUIT;
  return progress;
}

DialogTemplate RetryDialog() {
  DialogTemplate retry;
  retry.id = IDD_RETRY;
  retry.title = "Could not copy DLL";
  retry.closeBox = false;
  retry.clientSize = {331, 224};
  retry.focusId = IDC_RETRY_RETRY;
  // Quit has the default-button style too, as in the resource.
  retry.controls = {Control(IDC_RETRY_RETRY, ControlKind::DefaultButton, "&Retry", kButtonSize),
                    Control(IDC_RETRY_IGNORE, ControlKind::Button, "&Ignore", kButtonSize),
                    Control(IDC_RETRY_QUIT, ControlKind::DefaultButton, "&Quit", kButtonSize)};
  return retry;
}

}  // namespace

std::vector<DialogTemplate> WizardTemplates() {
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
  all.push_back(ProgressPage());
  all.push_back(Page(IDD_COMPLETE, "Installer - Install complete",
                     {Control(IDC_COMPLETE_EXIT, ControlKind::DefaultButton, "E&xit")}));
  all.push_back(RetryDialog());
  return all;
}

void DefineWizardTemplates(platform::sim::CSimUi& ui) {
  for (const DialogTemplate& d : WizardTemplates()) ui.DefineTemplate(d);
}

DialogTemplate WizardTemplate(int id) {
  for (const DialogTemplate& d : WizardTemplates())
    if (d.id == id) return d;
  DialogTemplate none;
  none.id = 0;
  return none;
}

DialogTemplate WithoutControl(DialogTemplate dialog, int controlId) {
  auto& c = dialog.controls;
  c.erase(std::remove_if(c.begin(), c.end(),
                         [&](const ControlTemplate& t) { return t.id == controlId; }),
          c.end());
  return dialog;
}
