// The driver's scenarios. Each runs the installer of the image through its
// pages and checks what is left on the machine; it returns the number of
// failed expectations.
#pragma once
#include <string>

#include "tests/wine_installer/screenshots.h"

struct ScenarioContext {
  std::string imageRoot;  // Windows path of the image: cd\ and net\ inside
  Screenshots& shots;
  // Target folder for the install; empty: one of its own under C:\PM Tests.
  std::string target;
};

int RunFullInstall(ScenarioContext& context);
int RunCdInstall(ScenarioContext& context);
int RunCancelDuringFiles(ScenarioContext& context);
int RunLockedDllRetry(ScenarioContext& context);
int RunReinstall(ScenarioContext& context);
int RunNetSetupNeedsRuntime(ScenarioContext& context);
int RunUnpackProgram(ScenarioContext& context);
int RunDoubleInstallClick(ScenarioContext& context);
int RunRetryEnterKey(ScenarioContext& context);
int RunQuitInstallEnterKey(ScenarioContext& context);
int RunTargetNameTrimmed(ScenarioContext& context);
int RunKillAndReinstall(ScenarioContext& context);
int RunReinstallCancel(ScenarioContext& context);
int RunSmallDrive(ScenarioContext& context);
