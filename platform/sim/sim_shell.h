// The simulated shell: ShellExecute calls recorded, a folder picker that
// answers from a queue the test fills, COM initialisation counted, and a
// shell link object that saves its target into a small text file of the
// simulated file system, which ReadLinkTarget reads back.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/shell.h"

namespace platform::sim {

struct ShellExecution {
  std::string verb, file, parameters, directory;
  int show = 0;
};

class CSimShell : public Shell {
 public:
  // Links are saved through files.
  explicit CSimShell(FileSystem& files);
  ~CSimShell() override;

  void Execute(Window owner, const char* verb, const char* file, const char* parameters,
               const char* directory, int show) override;
  ShellItem PickFolder(Window owner, const char* title) override;
  bool ItemToPath(ShellItem item, char* buffer) override;
  void ReleaseItem(ShellItem item) override;
  HRESULT InitializeCom() override;
  void UninitializeCom() override;
  HRESULT CreateLink(ShellLink* link) override;
  HRESULT SetLinkPath(ShellLink link, const char* targetPath) override;
  HRESULT QueryPersistFile(ShellLink link, PersistFile* persist) override;
  int ToWide(const char* text, std::uint16_t* buffer, int size) override;
  HRESULT SavePersistFile(PersistFile persist, const std::uint16_t* path) override;
  HRESULT LoadPersistFile(PersistFile persist, const std::uint16_t* path) override;
  HRESULT GetLinkPath(ShellLink link, char* buffer, int size) override;
  void ReleasePersistFile(PersistFile persist) override;
  void ReleaseLink(ShellLink link) override;

  // Test controls.

  virtual std::vector<ShellExecution> Executions() const;
  // The picker's next answers, in order: a chosen folder, a chosen item that
  // has no file-system path, or Cancel. With none queued it cancels.
  virtual void QueuePickedFolder(const std::string& path);
  virtual void QueuePickedItemWithoutPath();
  virtual void QueuePickerCancel();
  // Titles the picker was shown with, in order.
  virtual std::vector<std::string> PickerTitles() const;
  // Without the shell's allocator, ReleaseItem frees nothing.
  virtual void SetAllocatorAvailable(bool available);
  // Items the picker handed out and ReleaseItem has not freed.
  virtual int OutstandingItems() const;

  // Results of the COM calls (S_OK unless set).
  virtual void SetInitializeResult(HRESULT result);
  virtual void SetCreateLinkResult(HRESULT result);
  virtual void SetQueryPersistFileResult(HRESULT result);
  virtual void SetSaveResult(HRESULT result);
  // Initialisations not yet balanced by UninitializeCom.
  virtual int ComInitializations() const;
  // Link and persist-file objects not yet released.
  virtual int LiveObjects() const;
  // The target of a link file saved by the link object; false when the file
  // is missing or is not such a link.
  virtual bool ReadLinkTarget(const std::string& linkPath, std::string* target) const;

 private:
  struct Item {
    std::string path;
    bool hasPath = true;
  };
  struct Link {
    std::string target;
    int references = 1;  // the link handle and each persist-file handle
  };
  void Unreference(Link* link);
  enum class Answer { Folder, NoPath, Cancel };

  FileSystem& m_files;
  mutable std::mutex m_mutex;
  std::vector<ShellExecution> m_executions;
  std::deque<std::pair<Answer, std::string>> m_answers;
  std::vector<std::string> m_titles;
  std::vector<Item*> m_items;
  bool m_allocator = true;
  HRESULT m_initializeResult = S_OK;
  HRESULT m_createResult = S_OK;
  HRESULT m_queryResult = S_OK;
  HRESULT m_saveResult = S_OK;
  int m_comDepth = 0;
  std::map<void*, Link*> m_links;     // link handle -> link
  std::map<void*, Link*> m_persists;  // persist handle -> its link
};

}  // namespace platform::sim
