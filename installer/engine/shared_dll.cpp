#include "installer/engine/shared_dll.h"

#include "installer/engine/bounded_path.h"
#include "installer/engine/copy_install_file.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/modules.h"
#include "platform/platform.h"

namespace {

// A loaded library, freed when it goes out of scope.
class LoadedModule {
 public:
  explicit LoadedModule(const char* path)
      : m_modules(*platform::Current().modules), m_module(m_modules.LoadLibrary(path)) {}
  ~LoadedModule() {
    if (m_module) m_modules.FreeLibrary(m_module);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  platform::ModuleHandle get() const { return m_module; }

 private:
  platform::Modules& m_modules;
  platform::ModuleHandle m_module;
};

// Calls the DLL's registration entry point; only S_OK is success.
int CallRegistrationEntry(const char* path, const char* entryName) {
  if (!path) return 0;
  LoadedModule module(path);
  if (!module.get()) return 0;
  platform::RegistrationEntry entry =
      platform::Current().modules->FindRegistrationEntry(module.get(), entryName);
  if (!entry) return 0;
  return entry() == S_OK ? 1 : 0;
}

}  // namespace

int RegisterDll(const char* path) { return CallRegistrationEntry(path, "DllRegisterServer"); }

int UnregisterDll(const char* path) { return CallRegistrationEntry(path, "DllUnregisterServer"); }

int InstallSharedDll(const char* name, const char* sourceFolder, const char* destFolder,
                     ActionList* list) {
  char path[PATH_BUFFER_SIZE];
  if (!ComposePath(path, PATH_BUFFER_SIZE, destFolder, "\\", name)) return 0;
  if (list && *list && !IsRecordablePath(path)) return 0;

  // A DLL that is not there yet is journaled before it is copied: a kill
  // before it is recorded leaves it listed.
  platform::FileEntry entry;
  if (!platform::Current().files->FindEntry(path, &entry) &&
      !JournalAction(list, ACTION_DLL, path))
    return 0;

  // Shared DLLs are replaced whatever their age; the copy itself is not recorded.
  const int copied = CopyInstallFile(name, sourceFolder, destFolder, 1, nullptr);
  if (copied == COPY_FAILED) return 0;

  if (RegisterDll(path)) {
    if (copied == COPY_NEW && !RecordAction(list, ACTION_DLL, path)) {
      // An unrecorded DLL would outlive an undo: take it back.
      RemoveRegisteredDll(path);
      return -1;
    }
    return 1;
  }
  if (copied == COPY_NEW) DeleteFileForced(path);
  return -1;
}

int RemoveRegisteredDll(const char* path) {
  const int unregistered = UnregisterDll(path);
  const int deleted = DeleteFileForced(path);
  return unregistered && deleted ? 1 : 0;
}
