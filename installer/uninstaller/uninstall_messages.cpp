#include "installer/uninstaller/uninstall_messages.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Appends to a bounded text; what does not fit is cut, never overflowed.
class CText {
 public:
  CText(char* buffer, std::size_t size) : m_buffer(buffer), m_size(size) {
    if (size) buffer[0] = '\0';
  }
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (m_used + 1 >= m_size) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(m_buffer + m_used, m_size - m_used, format, args);
    va_end(args);
    if (n < 0) return;
    m_used += static_cast<std::size_t>(n) < m_size - m_used ? n : m_size - m_used - 1;
  }

 private:
  char* m_buffer;
  std::size_t m_size;
  std::size_t m_used = 0;
};

}  // namespace

void ComposeNoLogMessage(const char* folder, char* buffer, std::size_t size) {
  CText text(buffer, size);
  text.Add("The uninstall information \"PM.UNI\" was not found in %s.\n\n"
           "Nimbra Pagemint cannot be removed by this program; nothing was changed.",
           folder);
}

void ComposeNoMemoryMessage(char* buffer, std::size_t size) {
  CText text(buffer, size);
  text.Add("There is not enough memory to read the uninstall information. Nothing was removed.");
}

void ComposeDamagedLogMessage(const UninstallPlan& plan, const char* folder, char* buffer,
                              std::size_t size) {
  CText text(buffer, size);
  const bool log = plan.hasLog && (plan.logUsable == 0 || plan.logDamaged > plan.logUsable);
  const char* name = log ? UNINSTALL_LOG_NAME : INSTALL_JOURNAL_NAME;
  const int damaged = log ? plan.logDamaged : plan.journalDamaged;
  const int usable = log ? plan.logUsable : plan.journalUsable;
  if (usable == 0 && damaged == 0)
    text.Add("The uninstall information \"%s\" in %s is empty.\n\n", name, folder);
  else
    text.Add("The uninstall information \"%s\" in %s is damaged: %d of its %d lines cannot be "
             "read.\n\n",
             name, folder, damaged, damaged + usable);
  text.Add("Nimbra Pagemint cannot be removed by this program. Nothing was removed, and the file "
           "was left as it is.");
}

namespace {

const char* Reason(int reason) {
  switch (reason) {
    case FAILURE_NOT_EMPTY: return "the folder still holds files";
    case FAILURE_UNREGISTER: return "deleted, but its registration could not be removed";
    case FAILURE_LOG: return "could not be deleted";
    case FAILURE_LINK: return "a link to another folder, which was left as it is";
    default: return "in use by a program, or protected";
  }
}

const char* Plural(int n, const char* one, const char* more) { return n == 1 ? one : more; }

}  // namespace

void ComposeSummary(const UninstallPlan& plan, const UninstallTally& tally, const char* folder,
                    int isWindowsNT, char* buffer, std::size_t size) {
  CText text(buffer, size);
  if (tally.failed == 0) {
    text.Add("Nimbra Pagemint has been removed from your computer.\n\n");
  } else {
    text.Add("Nimbra Pagemint could not be removed completely. %d item%s could not be removed:\n",
             tally.failed, Plural(tally.failed, "", "s"));
    const int shown = tally.failed < UNINSTALL_SHOWN_FAILURES ? tally.failed
                                                              : UNINSTALL_SHOWN_FAILURES;
    for (int i = 0; i < shown; ++i)
      text.Add("%s (%s)\n", tally.failures[i].path, Reason(tally.failures[i].reason));
    if (tally.failed > shown) text.Add("and %d more.\n", tally.failed - shown);
    text.Add("\n");
  }
  text.Add("%d item%s removed.", tally.removed, Plural(tally.removed, " was", "s were"));
  if (tally.missing)
    text.Add(" %d item%s already gone.", tally.missing, Plural(tally.missing, " was", "s were"));
  if (tally.behindLink)
    text.Add(" %d item%s reached through a link to another folder and left alone.",
             tally.behindLink, Plural(tally.behindLink, " was", "s were"));
  if (plan.passedOver)
    text.Add(" %d line%s of the uninstall information could not be read and %s passed over.",
             plan.passedOver, Plural(plan.passedOver, "", "s"),
             Plural(plan.passedOver, "was", "were"));
  text.Add("\n\n");
  if (tally.logKept > 0)
    text.Add("The uninstall information now lists only what is left, and UnInstall.exe stays in "
             "%s: run it again once those items are free.",
             folder);
  else if (tally.logKept < 0)
    text.Add("The uninstall information could not be updated and was left as it was; "
             "UnInstall.exe stays in %s.",
             folder);
  else if (!tally.selfScheduled)
    text.Add("UnInstall.exe could not be set to be removed; please delete the folder %s "
             "by hand.",
             folder);
  else if (tally.folderRemoved)
    text.Add("The folder %s has been removed.", folder);
  else if (isWindowsNT && tally.folderScheduled)
    text.Add("UnInstall.exe and the folder %s will be removed when Windows is next started.",
             folder);
  else
    text.Add("UnInstall.exe will be removed when Windows is next started; the folder %s "
             "stays.",
             folder);
}
