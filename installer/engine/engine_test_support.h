// Shared pieces of the engine's host tests: a simulated machine installed for
// each test, an action list with its ACTION_END entry, and readable views of
// the list.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "installer/engine/action_list.h"
#include "platform/sim/sim_machine.h"

// An action list as the install run holds it: an ACTION_END entry owned by
// the holder, and whatever the operations prepend.
class TestActionList {
 public:
  TestActionList() : m_end{ACTION_END, nullptr, nullptr}, head(&m_end) {}
  ~TestActionList() {
    while (head && head != &m_end) head = PopAction(head);
  }
  TestActionList(const TestActionList&) = delete;
  TestActionList& operator=(const TestActionList&) = delete;

  // (kind, path) newest first, without the ACTION_END entry.
  std::vector<std::pair<int, std::string>> Entries() const {
    std::vector<std::pair<int, std::string>> entries;
    for (ActionEntry* e = head; e && e->kind != ACTION_END; e = e->next)
      entries.emplace_back(e->kind, e->path ? e->path : "");
    return entries;
  }
  bool IsEmpty() const { return head == &m_end; }

 private:
  ActionEntry m_end;

 public:
  ActionList head;
};

using Actions = std::vector<std::pair<int, std::string>>;

// Every test gets a fresh machine.
class EngineTest : public ::testing::Test {
 protected:
  platform::sim::CSimMachine machine;
  platform::sim::CSimFileSystem& files = machine.files;

  std::string Contents(const std::string& path) {
    std::string text;
    return files.GetFile(path, &text) ? text : "<no file>";
  }
  std::uint32_t Attributes(const std::string& path) {
    platform::FileEntry entry;
    return files.FindEntry(path.c_str(), &entry) ? entry.attributes : 0xFFFFFFFFu;
  }
};
