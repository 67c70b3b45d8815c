#include "installer/uninstaller/uninstall_plan.h"

#include <algorithm>
#include <new>

#include "installer/engine/install_journal.h"

#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/log_lines.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// The file, closed when it goes out of scope.
class CReadFile {
 public:
  CReadFile(platform::FileSystem& files, const char* path)
      : m_files(files), m_file(files.OpenForReading(path)) {}
  ~CReadFile() {
    if (m_file) m_files.Close(m_file);
  }
  CReadFile(const CReadFile&) = delete;
  CReadFile& operator=(const CReadFile&) = delete;
  platform::FileHandle* Get() const { return m_file; }

 private:
  platform::FileSystem& m_files;
  platform::FileHandle* m_file;
};

// Moves every entry of a stack onto the plan, reversing the stack's order.
void MoveOnto(ActionList* stack, ActionEntry* stackEnd, UninstallPlan* plan) {
  while (*stack != stackEnd) {
    ActionEntry* entry = *stack;
    *stack = entry->next;
    entry->next = plan->head;
    plan->head = entry;
  }
}

void FreeStack(ActionList* stack, ActionEntry* stackEnd) {
  while (*stack != stackEnd) *stack = PopAction(*stack);
}

// Reads the log: each section's lines are stacked as they come (bottom
// line on top) and moved onto the plan when the section ends, which puts
// them back top to bottom and the later section in front of the earlier.
// Lines before the first header count as a section of their own.
int ReadLog(platform::FileSystem& files, platform::FileHandle* file, UninstallPlan* plan) {
  CLogLineReader reader(files, file);
  ActionEntry stackEnd{ACTION_END, nullptr, nullptr};
  ActionList stack = &stackEnd;
  LogLine line;
  while (reader.Next(&line)) {
    if (line.type == LOG_LINE_HEADER) {
      ++plan->sections;
      ++plan->logUsable;
      MoveOnto(&stack, &stackEnd, plan);
    } else if (line.type == LOG_LINE_ACTION) {
      if (!RecordAction(&stack, line.kind, line.path)) {
        FreeStack(&stack, &stackEnd);
        return PLAN_NO_MEMORY;
      }
      ++plan->entries;
      ++plan->logUsable;
    } else {
      ++plan->passedOver;
      ++plan->logDamaged;
    }
  }
  MoveOnto(&stack, &stackEnd, plan);
  return 1;
}

// Reads the journal, oldest line first: each line goes straight on top, so
// the last one written is reversed first. Its set-aside lines were acted on
// before; they are usable, but nothing to reverse.
int ReadJournal(platform::FileSystem& files, platform::FileHandle* file, UninstallPlan* plan) {
  CLogLineReader reader(files, file);
  LogLine line;
  int damaged = 0;
  while (reader.Next(&line)) {
    if (line.type == LOG_LINE_SET_ASIDE) {
      ++plan->journalUsable;
      continue;
    }
    if (line.type != LOG_LINE_ACTION) {
      ++damaged;
      continue;
    }
    if (!RecordAction(&plan->head, line.kind, line.path)) return PLAN_NO_MEMORY;
    ++plan->entries;
    ++plan->journalUsable;
  }
  plan->passedOver += damaged;
  plan->journalDamaged = damaged - (reader.EndedInsideLine() ? 1 : 0);
  return 1;
}

struct Occurrence {
  ActionEntry* entry;
  int order;  // position in the plan, head first
};

// Drops every entry whose path a later entry names again. Sorting by path
// keeps this to n log n whatever the plan's size.
bool DropRepeatedPaths(UninstallPlan* plan) {
  if (plan->entries < 2) return true;
  Occurrence* all = new (std::nothrow) Occurrence[plan->entries];
  if (!all) return false;
  int n = 0;
  for (ActionList e = plan->head; e != &plan->end && n < plan->entries; e = e->next, ++n) all[n] = {e, n};
  std::sort(all, all + n, [](const Occurrence& a, const Occurrence& b) {
    const int c = ComparePathNames(a.entry->path, b.entry->path);
    return c != 0 ? c < 0 : a.order < b.order;
  });
  for (int k = 0; k + 1 < n; ++k)
    if (ComparePathNames(all[k].entry->path, all[k + 1].entry->path) == 0) all[k].entry->kind = -1;
  delete[] all;
  for (ActionList* link = &plan->head; *link != &plan->end;) {
    if ((*link)->kind == -1) {
      *link = PopAction(*link);
      --plan->entries;
      ++plan->repeated;
    } else {
      link = &(*link)->next;
    }
  }
  return true;
}

bool TooDamaged(const UninstallPlan& plan) {
  if (plan.hasLog && (plan.logUsable == 0 || plan.logDamaged > plan.logUsable)) return true;
  return plan.hasJournal && plan.journalDamaged > plan.journalUsable;
}

}  // namespace

int PutBackSetAsideFiles(const char* folder) {
  char journalPath[PATH_BUFFER_SIZE];
  if (!ComposePath(journalPath, PATH_BUFFER_SIZE, folder, "\\", INSTALL_JOURNAL_NAME) ||
      platform::Current().files->GetAttributes(journalPath) == platform::FILE_ATTR_MISSING)
    return 0;
  return RecoverSetAsideFiles(journalPath);
}

int ReadUninstallPlan(const char* folder, UninstallPlan* plan) {
  *plan = UninstallPlan();
  plan->head = &plan->end;
  plan->left = &plan->leftEnd;
  platform::FileSystem& files = *platform::Current().files;

  char logPath[PATH_BUFFER_SIZE];
  char journalPath[PATH_BUFFER_SIZE];
  if (!ComposePath(logPath, PATH_BUFFER_SIZE, folder, "\\", UNINSTALL_LOG_NAME) ||
      !ComposePath(journalPath, PATH_BUFFER_SIZE, folder, "\\", INSTALL_JOURNAL_NAME))
    return 0;
  int result = 1;
  {
    CReadFile log(files, logPath);
    if (log.Get()) {
      plan->hasLog = 1;
      result = ReadLog(files, log.Get(), plan);
    }
  }
  if (result == 1) {
    CReadFile journal(files, journalPath);
    if (journal.Get()) {
      plan->hasJournal = 1;
      result = ReadJournal(files, journal.Get(), plan);
    }
  }
  if (result == 1 && !plan->hasLog && !plan->hasJournal) return 0;
  if (result == 1 && TooDamaged(*plan)) result = PLAN_DAMAGED;
  if (result == 1 && !DropRepeatedPaths(plan)) result = PLAN_NO_MEMORY;
  if (result != 1) {
    FreeUninstallPlan(plan);
    plan->entries = 0;
  }
  return result;
}

void FreeUninstallPlan(UninstallPlan* plan) {
  if (plan->head)
    while (plan->head != &plan->end) plan->head = PopAction(plan->head);
  if (plan->left)
    while (plan->left != &plan->leftEnd) plan->left = PopAction(plan->left);
}
