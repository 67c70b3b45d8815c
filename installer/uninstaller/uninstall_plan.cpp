#include "installer/uninstaller/uninstall_plan.h"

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
      MoveOnto(&stack, &stackEnd, plan);
    } else if (line.type == LOG_LINE_ACTION) {
      if (!RecordAction(&stack, line.kind, line.path)) {
        FreeStack(&stack, &stackEnd);
        return -1;
      }
      ++plan->entries;
    } else {
      ++plan->passedOver;
    }
  }
  MoveOnto(&stack, &stackEnd, plan);
  return 1;
}

// Reads the journal, oldest line first: each line goes straight on top, so
// the last one written is reversed first.
int ReadJournal(platform::FileSystem& files, platform::FileHandle* file, UninstallPlan* plan) {
  CLogLineReader reader(files, file);
  LogLine line;
  while (reader.Next(&line)) {
    if (line.type != LOG_LINE_ACTION) {
      ++plan->passedOver;
      continue;
    }
    if (!RecordAction(&plan->head, line.kind, line.path)) return -1;
    ++plan->entries;
  }
  return 1;
}

}  // namespace

int ReadUninstallPlan(const char* folder, UninstallPlan* plan) {
  plan->end = ActionEntry{ACTION_END, nullptr, nullptr};
  plan->head = &plan->end;
  plan->entries = plan->passedOver = plan->sections = 0;
  plan->hasLog = plan->hasJournal = 0;
  platform::FileSystem& files = *platform::Current().files;

  char path[PATH_BUFFER_SIZE];
  if (ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", UNINSTALL_LOG_NAME)) {
    CReadFile log(files, path);
    if (log.Get()) {
      plan->hasLog = 1;
      if (ReadLog(files, log.Get(), plan) < 0) {
        FreeUninstallPlan(plan);
        return -1;
      }
    }
  }
  if (ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", INSTALL_JOURNAL_NAME)) {
    CReadFile journal(files, path);
    if (journal.Get()) {
      plan->hasJournal = 1;
      if (ReadJournal(files, journal.Get(), plan) < 0) {
        FreeUninstallPlan(plan);
        return -1;
      }
    }
  }
  return plan->hasLog || plan->hasJournal ? 1 : 0;
}

void FreeUninstallPlan(UninstallPlan* plan) {
  if (!plan->head) return;
  while (plan->head != &plan->end) plan->head = PopAction(plan->head);
}
