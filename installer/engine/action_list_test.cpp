#include <cstring>
#include <string>

#include "installer/engine/action_list.h"
#include "installer/engine/engine_test_support.h"

namespace {

TEST(ActionList, WithoutAListNothingIsRecorded) {
  EXPECT_EQ(nullptr, AddAction(nullptr, ACTION_FILE, "C:\\a.txt"));
  EXPECT_EQ(nullptr, PopAction(nullptr));
  ActionList none = nullptr;
  EXPECT_EQ(1, RecordAction(&none, ACTION_FILE, "C:\\a.txt"));
  EXPECT_EQ(nullptr, none);
  EXPECT_EQ(1, RecordAction(nullptr, ACTION_FILE, "C:\\a.txt"));
}

TEST(ActionList, PopsGiveTheListBackNewestFirst) {
  TestActionList list;
  ActionList start = list.head;
  list.head = AddAction(list.head, ACTION_DIRECTORY, "C:\\Dir");
  list.head = AddAction(list.head, ACTION_FILE, "C:\\Dir\\a.txt");
  EXPECT_EQ((Actions{{ACTION_FILE, "C:\\Dir\\a.txt"}, {ACTION_DIRECTORY, "C:\\Dir"}}), list.Entries());
  list.head = PopAction(list.head);
  EXPECT_EQ((Actions{{ACTION_DIRECTORY, "C:\\Dir"}}), list.Entries());
  list.head = PopAction(list.head);
  EXPECT_EQ(start, list.head);
}

TEST(ActionList, TheEntryKeepsItsOwnCopyOfThePath) {
  TestActionList list;
  char buffer[300] = "C:\\Program Files\\a.txt";
  list.head = AddAction(list.head, ACTION_FILE, buffer);
  std::strcpy(buffer, "changed");
  EXPECT_EQ((Actions{{ACTION_FILE, "C:\\Program Files\\a.txt"}}), list.Entries());
}

TEST(ActionList, APathTheLogCouldNotNameIsNotRecorded) {
  TestActionList list;
  const std::string overlong = "C:\\" + std::string(300, 'x');
  for (const char* path : {"C:\\a\r\n1 C:\\Windows", "C:\\a\nb", "C:\\a\rb", "Readme.txt",
                           "\\P\\a", "C:a", "C:\\P\\a|", "C:\\P\\*.txt", overlong.c_str()}) {
    SCOPED_TRACE(path);
    ActionList before = list.head;
    EXPECT_EQ(before, AddAction(list.head, ACTION_FILE, path));
    EXPECT_EQ(0, RecordAction(&list.head, ACTION_FILE, path));
    EXPECT_EQ(0, IsRecordablePath(path));
  }
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
