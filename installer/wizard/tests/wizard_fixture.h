// A simulated machine with the wizard's page templates
// (tests/support/wizard_templates.h), and the wizard's
// process-wide state reset, for the wizard's tests. The same tests build
// against both editions; EDITION_IS_NET tells them which one runs.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_ui.h"
#include "tests/support/wizard_templates.h"

#ifdef NET_EDITION
inline constexpr bool EDITION_IS_NET = true;
#else
inline constexpr bool EDITION_IS_NET = false;
#endif

// The installer's folder on the simulated machine.
inline constexpr const char* kSourceRoot = "D:\\SETUP";

class WizardTest : public ::testing::Test {
 protected:
  WizardTest();
  ~WizardTest() override;

  // No script errors, every step taken, no drawing context left open.
  void ExpectScriptCompleted();
  // Texts of the recorded message boxes, in order.
  std::vector<std::string> MessageTexts();

  platform::sim::CSimMachine machine;
  platform::sim::CSimUi ui;
};
