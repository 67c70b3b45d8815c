#include "installer/wizard/check_system.h"

#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "platform/modules.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/ui.h"

// The maker's download pages named in NetSetup's refusals (set by the build).
#ifndef OLEAUT_UPDATE_PAGE
#define OLEAUT_UPDATE_PAGE "http://www.nimbra.com/pagemint/axdist.html"
#endif
#ifndef MSVCRT_DOWNLOAD_PAGE
#define MSVCRT_DOWNLOAD_PAGE "http://www.nimbra.com/pagemint/msvcrt40.html"
#endif

namespace {

constexpr std::uint32_t PLATFORM_WIN32S = 0;
constexpr std::uint32_t PLATFORM_WIN32_NT = 2;
// The system folder is read with room for 100 characters only.
constexpr std::uint32_t kSystemFolderLimit = 100;

#ifdef NET_EDITION
// The library search has room for a found path of 100 characters.
constexpr std::uint32_t kFoundPathLimit = 100;
const char kOlderOleAutText[] =
    "The installer has detected that this computer has an older version of the file "
    "OLEAUT32.DLL. Nimbra Pagemint requires a newer version of this file to be able to run. "
    "Please go to our download page at '" OLEAUT_UPDATE_PAGE
    "' and download AXDIST.EXE. This program will install a number of files which will remedy "
    "the problem.";
const char kMissingMsvcrtText[] =
    "The installer has detected that this computer does not have MSVCRT40.DLL on your system. "
    "Nimbra Pagemint requires this file to be able to run. Please go to our download page at '" MSVCRT_DOWNLOAD_PAGE
    "' and retrieve this file";
#else
const char kOlderOleAutText[] =
    "The installer has detected that this computer has an older version of the file "
    "OLEAUT32.DLL. Nimbra Pagemint requires a newer version of this file to be able to run. "
    "Please go to the Pagemint directory on the CD, run AXDIST.EXE and then reboot your "
    "computer. This will put the newer version of the OLEAUT32.DLL on your computer";
#endif

void Refuse(const char* text, const char* title) {
  platform::Current().ui->ShowMessageBox(nullptr, text, title, platform::MessageBoxButtons::Ok);
}

// 1 when OLEAUT32 is 2.20 or newer, or its version cannot be read.
int OleAutomationRecentEnough() {
  char folder[kSystemFolderLimit];
  char path[PATH_BUFFER_SIZE];
  std::uint32_t length =
      platform::Current().system->GetSystemDirectory(folder, kSystemFolderLimit);
  bool composed = length > 0 && length < kSystemFolderLimit &&
                  ComposePath(path, PATH_BUFFER_SIZE, folder, "\\oleaut32.dll");
  if (!composed) ComposePath(path, PATH_BUFFER_SIZE, "oleaut32.dll");
  platform::FileVersion version;
  if (!platform::Current().modules->GetFileVersion(path, &version)) return 1;
  return version.major > 2 || (version.major == 2 && version.minor >= 20);
}

}  // namespace

int CheckSystem() {
  platform::SystemVersion version;
  platform::Current().system->GetVersion(&version);
  if (version.platformId == PLATFORM_WIN32S) {
    Refuse("Nimbra Pagemint will not run on a machine using windows 3.x. Install terminating.",
           "Error");
    return 0;
  }
  if (version.major < 4) {
    Refuse("Nimbra Pagemint will only run on a machine with Windows95, Windows98 or\nWindows NT "
           "version 4 and above. Install terminating.",
           "Error");
    return 0;
  }
  IsWindowsNT = version.platformId == PLATFORM_WIN32_NT ? 1 : 0;
  if (!OleAutomationRecentEnough()) {
    Refuse(kOlderOleAutText, "Older File Detected");
    return 0;
  }
#ifdef NET_EDITION
  char found[kFoundPathLimit];
  if (platform::Current().modules->SearchLibrary("MSVCRT40", ".DLL", found, kFoundPathLimit) == 0) {
    Refuse(kMissingMsvcrtText, "Warning");
    return 0;
  }
#endif
  return 1;
}
