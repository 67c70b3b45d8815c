// The product's install on a simulated Windows 98 machine, for the host
// benchmark: the whole manifest's source tree in memory on drive D: (each
// file a short text: the engine's cost per entry is what is measured, not
// the copying of bytes), the shared DLLs as libraries that register, the
// wizard's templates, and the run started as the wizard's worker starts it.
#pragma once
#include "installer/engine/install_manifest.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_ui.h"
#include "tests/support/sim_install.h"

class CSimProductMachine {
 public:
  static constexpr const char* kSource = sim_install::kSource;
  static constexpr const char* kTarget = sim_install::kTarget;

  // The machine with the source tree of the table in place and the target
  // folder made (as the confirm page leaves it); installed as the platform
  // for the object's lifetime.
  CSimProductMachine(const ManifestEntry* table, int count);

  // Opens the progress page, whose worker runs the install of the table;
  // returns the page's result (1 for a completed install).
  int RunInstallOnPage();

  // Files on the simulated volume now.
  int FileCount();

 private:
  platform::sim::CSimMachine m_machine;
  platform::sim::CSimUi m_ui;
  const ManifestEntry* m_table;
  int m_count;
};
