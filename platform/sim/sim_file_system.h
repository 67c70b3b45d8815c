// The simulated file system: volumes with drive letters, case-insensitive
// names, "/" and "\" as separators, a current folder for relative paths,
// attributes and last-write times a test sets, file contents, and faults a
// test injects (a drive with little or no free space, access denied, a file
// in use, the process killed at a chosen change). Operations follow the Win32
// calls of the FileSystem contract.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform::sim {

// Every entry of the simulated volumes, for before/after comparisons.
struct FileSystemSnapshotEntry {
  std::string path;  // as the names were created, "C:\Folder\File.txt"
  bool directory = false;
  std::uint32_t attributes = 0;
  FileTime lastWriteTime = 0;
  std::string contents;
  bool operator==(const FileSystemSnapshotEntry& other) const;
  bool operator!=(const FileSystemSnapshotEntry& other) const { return !(*this == other); }
};
// Keyed by the upper-case path.
using FileSystemSnapshot = std::map<std::string, FileSystemSnapshotEntry>;

// What differs between two snapshots, one line per entry ("" when nothing),
// for test failure messages.
std::string DescribeDifferences(const FileSystemSnapshot& before, const FileSystemSnapshot& after);

class CSimFileSystem : public FileSystem {
 public:
  // One volume, C:, with an empty root that is the current folder.
  CSimFileSystem();
  ~CSimFileSystem() override;

  bool FindEntry(const char* path, FileEntry* entry) override;
  std::uint32_t GetAttributes(const char* path) override;
  bool CopyFile(const char* source, const char* destination, bool failIfExists) override;
  bool MoveFile(const char* source, const char* destination) override;
  bool MoveFileReplacing(const char* source, const char* destination) override;
  bool HasReplacingMove() override;
  bool SetAttributes(const char* path, std::uint32_t attributes) override;
  bool SetLastWriteTime(const char* path, FileTime time) override;
  bool DeleteFile(const char* path) override;
  bool CreateDirectory(const char* path) override;
  bool RemoveDirectory(const char* path) override;
  FileHandle* OpenForReading(const char* path) override;
  FileHandle* OpenForAppending(const char* path) override;
  FileHandle* OpenForWriting(const char* path) override;
  std::size_t Read(FileHandle* file, void* buffer, std::size_t size) override;
  std::size_t Write(FileHandle* file, const void* data, std::size_t size) override;
  void Close(FileHandle* file) override;

  // Test set-up; these ignore the injected faults.

  // A further volume with an empty root.
  virtual void AddDrive(char letter);
  // The folder relative paths start from; false when it is not a folder.
  virtual bool SetCurrentDirectory(const std::string& path);
  // The folder and all its missing parents; false when a file is in the way.
  virtual bool MakeFolders(const std::string& path);
  // A file with these contents, attributes and last-write time, its folders
  // made as needed; an existing file is replaced.
  virtual bool PutFile(const std::string& path, const std::string& contents,
                       std::uint32_t attributes = FILE_ATTR_ARCHIVE, FileTime lastWriteTime = 0);
  // A symbolic link (or junction) at path to the folder target, as a user
  // can make one: a folder entry with FILE_ATTR_REPARSE_POINT whose names
  // lead into target. Paths through it reach target's entries; the link
  // itself is looked up, removed (RemoveDirectory, whatever target holds)
  // and reported as itself. False when path is taken or target is no folder.
  virtual bool MakeLink(const std::string& path, const std::string& target);
  // The contents of a file; false when there is no file of that name.
  virtual bool GetFile(const std::string& path, std::string* contents) const;
  // True when a file or folder of that name exists.
  virtual bool Exists(const std::string& path) const;
  // The key the volume keeps path under ("C:\\A\\B", upper case, names
  // trimmed as Windows trims them, links on the way followed), or "" for a
  // name it refuses or does not simulate. Snapshots are keyed the same way.
  virtual std::string KeyOf(const std::string& path) const;
  // The time the next change is stamped with; every change moves it on by
  // one second. Starts at 2000-01-01.
  virtual void SetClock(FileTime now);
  virtual FileTime Clock() const;

  // Faults.

  // The drive has this many bytes free from now on (file contents count,
  // folders and names do not). A copy or write that needs more writes what
  // fits and fails, leaving the partial file, as Windows and Wine can: a
  // partial copy has the source's attributes and last-write time. A new
  // file can still be made empty; a new folder needs a free byte.
  virtual void SetFreeSpace(char drive, std::uint64_t bytes);
  // SetFreeSpace(drive, 0), or no limit again.
  virtual void SetDiskFull(char drive, bool full);
  // The entry cannot be changed, opened, deleted or have entries made or
  // removed inside it (as under an access-control list that denies it).
  virtual void SetAccessDenied(const std::string& path, bool denied);
  // The file is open in another program without sharing: it cannot be
  // opened, copied, overwritten or deleted.
  virtual void SetInUse(const std::string& path, bool inUse);
  // The file is open in another program for reading, sharing reads: it can
  // be opened for reading and copied, but not written, overwritten or deleted.
  virtual void SetReadElsewhere(const std::string& path, bool reading);
  // The file is a module loaded by a running program, as Windows NT keeps
  // it: it can be read, copied and renamed, but not written, overwritten,
  // replaced or deleted.
  virtual void SetLoaded(const std::string& path, bool loaded);
  // Every other fault off; the free-space limits go too.
  virtual void ClearFaults();

  // The installer's process dies during its n-th change of the volumes from
  // now on (n >= 1; 0 for never). A change is every call of CopyFile,
  // MoveFile, MoveFileReplacing, SetAttributes, SetLastWriteTime, DeleteFile,
  // CreateDirectory, RemoveDirectory, Write, and an open that creates or
  // empties a file, whether it would succeed or not. The change it dies in
  // is cut: a copy leaves the first half of the source's bytes stamped with
  // the clock, a write the first half of its bytes; any other change is not
  // made. From then on every operation of the contract fails and changes
  // nothing, its open files are closed, and onKill runs once (so that the
  // machine can stop the registry too). Restart() lets a new process run.
  virtual void KillAtChange(std::uint64_t n, std::function<void()> onKill = nullptr);
  virtual bool Killed() const;
  virtual void Restart();
  // Changes asked for since the volume was made, for picking kill points.
  virtual std::uint64_t ChangeCount() const;
  // Without it (false), MoveFileReplacing fails as on Windows 95 and 98.
  virtual void SetReplacingMoveAvailable(bool available);

  virtual FileSystemSnapshot Snapshot() const;
  // Files opened through the contract and not yet closed.
  virtual std::size_t OpenFileCount() const;

 private:
  struct Node {
    std::string displayPath;
    bool directory = false;
    std::uint32_t attributes = 0;  // without FILE_ATTR_DIRECTORY
    FileTime lastWriteTime = 0;
    std::string contents;
    int openCount = 0;  // opened for writing or appending
    int readers = 0;    // opened for reading
    // A symbolic link or junction to a folder: the key and display path of
    // the folder it leads to (empty for an ordinary entry).
    std::string linkKey;
    std::string linkDisplay;
  };
  struct ParsedPath {
    bool valid = false;
    bool trailingSeparator = false;
    bool hasWildcard = false;
    std::string key;      // "C:\FOLDER\FILE.TXT"; "C:" for a root
    std::string display;  // as written, with "\" separators
    std::string parentKey;
    bool isRoot = false;
  };

  ParsedPath Parse(const char* path) const;
  Node* Find(const std::string& key);
  const Node* Find(const std::string& key) const;
  bool HasChildren(const std::string& key) const;
  bool ParentIsFolder(const ParsedPath& p) const;
  std::string NewDisplay(const ParsedPath& p) const;
  bool Denied(const std::string& key) const;
  // Open without sharing: here or in another program, or opened for writing.
  bool InUse(const std::string& key) const;
  // Open for reading, here or in another program.
  bool BeingRead(const std::string& key) const;
  // Loaded as a module (SetLoaded), held under the name it was renamed to.
  bool Loaded(const std::string& key) const { return m_loaded.count(key) != 0; }
  std::uint64_t FreeBytes(const std::string& key) const;
  void SetContents(Node& node, char drive, std::string contents);
  void Erase(const std::string& key);
  enum class Fate { Done, Cut, Dead };
  Fate NextChange();
  bool Move(const char* source, const char* destination, bool replace);
  FileTime Tick();
  bool MakeFoldersLocked(const ParsedPath& p);
  FileHandle* Open(const char* path, int mode);

  mutable std::recursive_mutex m_mutex;
  std::map<std::string, Node> m_nodes;
  std::string m_currentKey = "C:";
  std::string m_currentDisplay = "C:";
  FileTime m_clock;
  std::map<char, std::uint64_t> m_capacity;  // drives with a limit
  std::map<char, std::uint64_t> m_used;      // content bytes per drive
  std::uint64_t m_changes = 0;
  std::uint64_t m_killAt = 0;
  bool m_killed = false;
  std::function<void()> m_onKill;
  bool m_replacingMove = true;
  std::set<FileHandle*> m_orphans;  // handles closed by a kill, freed on Close
  std::set<std::string> m_denied;
  std::set<std::string> m_inUse;
  std::set<std::string> m_readElsewhere;
  std::set<std::string> m_loaded;
  std::set<FileHandle*> m_open;
};

}  // namespace platform::sim
