#include "tools/install_benchmark/sim_product_machine.h"

#include "installer/wizard/wizard_resources.h"
#include "tests/support/sim_install.h"

namespace {

HRESULT STDAPICALLTYPE Registered() { return S_OK; }
sim_install::DllExports RegisteringExports(int) { return {Registered, Registered}; }

}  // namespace

CSimProductMachine::CSimProductMachine(const ManifestEntry* table, int count)
    : m_table(table), m_count(count) {
  sim_install::PrepareInstallMachine(m_machine, m_ui, kSource, kTarget, count);
  sim_install::PutProductSource(m_machine, kSource, table, count, RegisteringExports);
}

int CSimProductMachine::RunInstallOnPage() {
  m_ui.AwaitEnd(IDD_PROGRESS);
  return sim_install::RunInstallOnPage(m_ui, m_table, m_count);
}

int CSimProductMachine::FileCount() {
  int files = 0;
  for (const auto& [key, entry] : m_machine.files.Snapshot())
    files += (entry.attributes & platform::FILE_ATTR_DIRECTORY) ? 0 : 1;
  return files;
}
