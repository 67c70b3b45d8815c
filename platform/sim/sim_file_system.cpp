#include "platform/sim/sim_file_system.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace platform {
// An open simulated file.
struct FileHandle {
  std::string key;
  std::size_t position = 0;
  bool writable = false;
  bool append = false;
};
}  // namespace platform

namespace platform::sim {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The attributes a look-up reports: the folder bit added, and FILE_ATTR_NORMAL
// alone when no bit is set.
std::uint32_t ReportedAttributes(std::uint32_t attributes, bool directory) {
  const std::uint32_t reported = attributes | (directory ? FILE_ATTR_DIRECTORY : 0);
  return reported == 0 ? FILE_ATTR_NORMAL : reported;
}

// 2000-01-01 00:00:00 in 100 ns units since 1601.
constexpr FileTime kStartOfClock = 125911584000000000ULL;
constexpr FileTime kOneSecond = 10000000ULL;

constexpr std::uint32_t kSettableAttributes = FILE_ATTR_READONLY | FILE_ATTR_HIDDEN |
                                              FILE_ATTR_SYSTEM | FILE_ATTR_ARCHIVE |
                                              FILE_ATTR_TEMPORARY;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = Upper(c);
  return u;
}

// Splits "C:\A\B" (a stored display path) into its drive and components.
void SplitStored(const std::string& display, char* drive, std::vector<std::string>* parts) {
  *drive = display[0];
  parts->clear();
  std::string part;
  for (std::size_t i = 2; i <= display.size(); ++i) {
    if (i == display.size() || IsSeparator(display[i])) {
      if (!part.empty()) parts->push_back(part);
      part.clear();
    } else {
      part += display[i];
    }
  }
}

}  // namespace

bool FileSystemSnapshotEntry::operator==(const FileSystemSnapshotEntry& o) const {
  return path == o.path && directory == o.directory && attributes == o.attributes &&
         lastWriteTime == o.lastWriteTime && contents == o.contents;
}

std::string DescribeDifferences(const FileSystemSnapshot& before, const FileSystemSnapshot& after) {
  std::ostringstream out;
  for (const auto& [key, entry] : before) {
    auto it = after.find(key);
    if (it == after.end()) {
      out << "removed: " << entry.path << "\n";
    } else if (it->second != entry) {
      out << "changed: " << entry.path << " (attributes " << entry.attributes << " -> "
          << it->second.attributes << ", time " << entry.lastWriteTime << " -> "
          << it->second.lastWriteTime << ", " << entry.contents.size() << " -> "
          << it->second.contents.size() << " bytes)\n";
    }
  }
  for (const auto& [key, entry] : after)
    if (before.find(key) == before.end()) out << "added: " << entry.path << "\n";
  return out.str();
}

CSimFileSystem::CSimFileSystem() : m_clock(kStartOfClock) { AddDrive('C'); }

CSimFileSystem::~CSimFileSystem() {
  for (FileHandle* f : m_open) delete f;
  for (FileHandle* f : m_orphans) delete f;
}

CSimFileSystem::ParsedPath CSimFileSystem::Parse(const char* path) const {
  ParsedPath p;
  if (!path || !*path) return p;
  const std::size_t length = std::strlen(path);

  char drive;
  std::vector<std::string> parts;
  const char* rest = path;
  if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':') {
    drive = Upper(path[0]);
    rest = path + 2;
    // "C:name" is relative to the current folder when it is on that drive.
    if (!IsSeparator(*rest) && drive == m_currentKey[0]) SplitStored(m_currentDisplay, &drive, &parts);
  } else if (IsSeparator(path[0])) {
    if (IsSeparator(path[1])) return p;  // UNC names are not simulated
    drive = m_currentKey[0];
  } else {
    SplitStored(m_currentDisplay, &drive, &parts);
  }

  std::string part;
  const std::size_t restLength = std::strlen(rest);
  for (std::size_t i = 0; i <= restLength; ++i) {
    const char c = rest[i];
    if (i == restLength || IsSeparator(c)) {
      // Windows drops the trailing dots and blanks of a name ("a.txt." and
      // "Sub " name "a.txt" and "Sub"). Folder names on the way are trimmed
      // alike, so that a path names the folders its levels made.
      if (part != "." && part != "..")
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
      continue;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '*' || c == '?') p.hasWildcard = true;
    if (u < 32 || std::strchr("<>:\"|", c)) return p;
    part += c;
  }

  p.valid = true;
  p.trailingSeparator = IsSeparator(path[length - 1]) && !parts.empty();
  p.isRoot = parts.empty();
  p.key = std::string(1, drive) + ":";
  p.display = p.key;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 == parts.size()) p.parentKey = p.key;
    p.key += "\\" + UpperText(parts[i]);
    p.display += "\\" + parts[i];
    // A link on the way leads into its target; the last name is the entry
    // itself, a link or not.
    if (i + 1 < parts.size()) {
      const Node* node = Find(p.key);
      if (node && !node->linkKey.empty()) {
        p.key = node->linkKey;
        p.display = node->linkDisplay;
      }
    }
  }
  return p;
}

CSimFileSystem::Node* CSimFileSystem::Find(const std::string& key) {
  auto it = m_nodes.find(key);
  return it == m_nodes.end() ? nullptr : &it->second;
}

const CSimFileSystem::Node* CSimFileSystem::Find(const std::string& key) const {
  auto it = m_nodes.find(key);
  return it == m_nodes.end() ? nullptr : &it->second;
}

bool CSimFileSystem::HasChildren(const std::string& key) const {
  const std::string prefix = key + "\\";
  auto it = m_nodes.lower_bound(prefix);
  return it != m_nodes.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

bool CSimFileSystem::ParentIsFolder(const ParsedPath& p) const {
  const Node* parent = Find(p.parentKey);
  return parent && parent->directory;
}

std::string CSimFileSystem::NewDisplay(const ParsedPath& p) const {
  // Existing folders keep the case they were made with; only the new name is as written.
  const Node* parent = Find(p.parentKey);
  if (!parent) return p.display;
  return parent->displayPath + p.display.substr(p.display.rfind('\\'));
}

bool CSimFileSystem::Denied(const std::string& key) const { return m_denied.count(key) != 0; }

bool CSimFileSystem::InUse(const std::string& key) const {
  const Node* node = Find(key);
  return m_inUse.count(key) != 0 || (node && node->openCount > 0);
}

bool CSimFileSystem::BeingRead(const std::string& key) const {
  const Node* node = Find(key);
  return m_readElsewhere.count(key) != 0 || (node && node->readers > 0);
}

std::uint64_t CSimFileSystem::FreeBytes(const std::string& key) const {
  auto capacity = m_capacity.find(key[0]);
  if (capacity == m_capacity.end()) return ~0ULL;
  auto used = m_used.find(key[0]);
  const std::uint64_t inUse = used == m_used.end() ? 0 : used->second;
  return capacity->second > inUse ? capacity->second - inUse : 0;
}

void CSimFileSystem::SetContents(Node& node, char drive, std::string contents) {
  std::uint64_t& used = m_used[drive];
  used -= node.contents.size();
  node.contents = std::move(contents);
  used += node.contents.size();
}

void CSimFileSystem::Erase(const std::string& key) {
  auto it = m_nodes.find(key);
  if (it == m_nodes.end()) return;
  m_used[key[0]] -= it->second.contents.size();
  m_nodes.erase(it);
}

CSimFileSystem::Fate CSimFileSystem::NextChange() {
  if (m_killed) return Fate::Dead;
  ++m_changes;
  if (m_killAt == 0 || m_changes != m_killAt) return Fate::Done;
  m_killed = true;
  // The system closes a dead process's files.
  for (FileHandle* f : m_open) {
    if (Node* node = Find(f->key)) --(f->writable ? node->openCount : node->readers);
    m_orphans.insert(f);
  }
  m_open.clear();
  if (m_onKill) m_onKill();
  return Fate::Cut;
}

FileTime CSimFileSystem::Tick() {
  const FileTime now = m_clock;
  m_clock += kOneSecond;
  return now;
}

bool CSimFileSystem::FindEntry(const char* path, FileEntry* entry) {
  Lock lock(m_mutex);
  if (m_killed) return false;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.trailingSeparator || p.isRoot) return false;
  const Node* node = Find(p.key);
  if (!node) return false;
  if (entry) {
    entry->attributes = ReportedAttributes(node->attributes, node->directory);
    entry->lastWriteTime = node->lastWriteTime;
    entry->size = node->directory ? 0 : node->contents.size();
  }
  return true;
}

std::uint32_t CSimFileSystem::GetAttributes(const char* path) {
  Lock lock(m_mutex);
  if (m_killed) return FILE_ATTR_MISSING;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard) return FILE_ATTR_MISSING;
  if (p.isRoot) return FILE_ATTR_DIRECTORY;
  const Node* node = Find(p.key);
  if (!node || (p.trailingSeparator && !node->directory)) return FILE_ATTR_MISSING;
  return ReportedAttributes(node->attributes, node->directory);
}

bool CSimFileSystem::CopyFile(const char* source, const char* destination, bool failIfExists) {
  Lock lock(m_mutex);
  const Fate fate = NextChange();
  if (fate == Fate::Dead) return false;
  const ParsedPath s = Parse(source);
  const ParsedPath d = Parse(destination);
  if (!s.valid || !d.valid || s.hasWildcard || d.hasWildcard || s.isRoot || d.isRoot) return false;
  if (s.trailingSeparator || d.trailingSeparator || s.key == d.key) return false;
  const Node* from = Find(s.key);
  if (!from || from->directory || InUse(s.key) || Denied(s.key)) return false;
  if (!ParentIsFolder(d) || Denied(d.parentKey)) return false;
  Node* to = Find(d.key);
  if (to && (failIfExists || to->directory || (to->attributes & FILE_ATTR_READONLY) ||
             OverwriteDenied(from->attributes, to->attributes) || InUse(d.key) ||
             BeingRead(d.key) || Loaded(d.key) || Denied(d.key)))
    return false;

  // The destination is emptied first, so its bytes count as free.
  const std::uint64_t free = FreeBytes(d.key);
  const std::uint64_t emptied = to ? to->contents.size() : 0;
  const std::uint64_t room = free > ~0ULL - emptied ? ~0ULL : free + emptied;
  std::string contents = from->contents;
  bool complete = true;
  if (fate == Fate::Cut) {
    contents.resize(contents.size() / 2);
    complete = false;
  }
  if (contents.size() > room) {
    contents.resize(static_cast<std::size_t>(room));
    complete = false;
  }
  Node copy;
  copy.displayPath = to ? to->displayPath : NewDisplay(d);
  copy.attributes = from->attributes;
  // A killed copy is stamped when it stopped; a copy that ran out of space
  // has already been given the source's time.
  copy.lastWriteTime = fate == Fate::Cut ? Tick() : from->lastWriteTime;
  if (fate == Fate::Cut) copy.attributes = FILE_ATTR_ARCHIVE;
  Node& placed = m_nodes[d.key];
  const std::string displayPath = copy.displayPath;
  SetContents(placed, d.key[0], std::move(contents));
  placed.displayPath = displayPath;
  placed.directory = false;
  placed.attributes = copy.attributes;
  placed.lastWriteTime = copy.lastWriteTime;
  placed.openCount = 0;
  placed.readers = 0;
  return complete;
}

bool CSimFileSystem::Move(const char* source, const char* destination, bool replace) {
  Lock lock(m_mutex);
  if (NextChange() != Fate::Done) return false;
  if (replace && !m_replacingMove) return false;
  const ParsedPath s = Parse(source);
  const ParsedPath d = Parse(destination);
  if (!s.valid || !d.valid || s.hasWildcard || d.hasWildcard || s.isRoot || d.isRoot) return false;
  if (s.trailingSeparator || d.trailingSeparator || s.key == d.key) return false;
  // Moves of files within a volume are all the installers make.
  if (s.key[0] != d.key[0]) return false;
  const Node* from = Find(s.key);
  if (!from || from->directory || InUse(s.key) || BeingRead(s.key) || Denied(s.key) ||
      Denied(s.parentKey))
    return false;
  if (!ParentIsFolder(d) || Denied(d.parentKey)) return false;
  if (const Node* to = Find(d.key)) {
    if (!replace || to->directory || (to->attributes & FILE_ATTR_READONLY) || InUse(d.key) ||
        BeingRead(d.key) || Loaded(d.key) || Denied(d.key))
      return false;
  }
  Node moved = *from;
  moved.displayPath = NewDisplay(d);
  Erase(d.key);
  Erase(s.key);
  Node& placed = m_nodes[d.key];
  placed.displayPath = moved.displayPath;
  placed.attributes = moved.attributes;
  placed.lastWriteTime = moved.lastWriteTime;
  SetContents(placed, d.key[0], std::move(moved.contents));
  // A loaded module stays loaded under its new name.
  if (m_loaded.erase(s.key)) m_loaded.insert(d.key);
  return true;
}

bool CSimFileSystem::MoveFile(const char* source, const char* destination) {
  return Move(source, destination, false);
}

bool CSimFileSystem::MoveFileReplacing(const char* source, const char* destination) {
  return Move(source, destination, true);
}

bool CSimFileSystem::HasReplacingMove() {
  Lock lock(m_mutex);
  return m_replacingMove;
}

bool CSimFileSystem::SetAttributes(const char* path, std::uint32_t attributes) {
  Lock lock(m_mutex);
  if (NextChange() != Fate::Done) return false;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.isRoot) return false;
  Node* node = Find(p.key);
  if (!node || Denied(p.key)) return false;
  node->attributes = (node->attributes & FILE_ATTR_REPARSE_POINT) | (attributes & kSettableAttributes);
  return true;
}

bool CSimFileSystem::SetLastWriteTime(const char* path, FileTime time) {
  Lock lock(m_mutex);
  if (NextChange() != Fate::Done) return false;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.isRoot) return false;
  Node* node = Find(p.key);
  // Setting the time opens the file for writing.
  if (!node || node->directory || Denied(p.key) || InUse(p.key) || BeingRead(p.key) ||
      Loaded(p.key) || (node->attributes & FILE_ATTR_READONLY))
    return false;
  node->lastWriteTime = time;
  return true;
}

bool CSimFileSystem::DeleteFile(const char* path) {
  Lock lock(m_mutex);
  if (NextChange() != Fate::Done) return false;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.isRoot || p.trailingSeparator) return false;
  const Node* node = Find(p.key);
  if (!node || node->directory || (node->attributes & FILE_ATTR_READONLY) || InUse(p.key) ||
      BeingRead(p.key) || Loaded(p.key) || Denied(p.key) || Denied(p.parentKey))
    return false;
  Erase(p.key);
  return true;
}

bool CSimFileSystem::CreateDirectory(const char* path) {
  Lock lock(m_mutex);
  if (NextChange() != Fate::Done) return false;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.isRoot) return false;
  if (Find(p.key) || !ParentIsFolder(p) || Denied(p.parentKey) || FreeBytes(p.key) == 0) return false;
  Node node;
  node.displayPath = NewDisplay(p);
  node.directory = true;
  node.lastWriteTime = Tick();
  m_nodes[p.key] = node;
  return true;
}

bool CSimFileSystem::RemoveDirectory(const char* path) {
  Lock lock(m_mutex);
  if (NextChange() != Fate::Done) return false;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.isRoot) return false;
  const Node* node = Find(p.key);
  if (!node || !node->directory || HasChildren(p.key) || (node->attributes & FILE_ATTR_READONLY) ||
      Denied(p.key) || Denied(p.parentKey) || InUse(p.key))
    return false;
  // The current folder of a process cannot be removed.
  if (m_currentKey == p.key || m_currentKey.compare(0, p.key.size() + 1, p.key + "\\") == 0)
    return false;
  m_nodes.erase(p.key);
  return true;
}

FileHandle* CSimFileSystem::Open(const char* path, int mode) {
  enum { kRead, kAppend, kWrite };
  Lock lock(m_mutex);
  if (m_killed) return nullptr;
  const ParsedPath p = Parse(path);
  if (!p.valid || p.hasWildcard || p.isRoot || p.trailingSeparator) return nullptr;
  Node* node = Find(p.key);
  // Opening to empty a file, or to make one, is a change.
  if ((mode == kWrite || (!node && mode == kAppend)) && NextChange() != Fate::Done) return nullptr;
  if (node) {
    if (node->directory || InUse(p.key) || Denied(p.key)) return nullptr;
    // Reading shares reads with other readers; writing shares nothing.
    if (mode != kRead && (BeingRead(p.key) || Loaded(p.key) || (node->attributes & FILE_ATTR_READONLY)))
      return nullptr;
    if (mode == kWrite && !node->contents.empty()) {
      SetContents(*node, p.key[0], std::string());
      node->lastWriteTime = Tick();
    }
  } else {
    // An empty file takes no space: it can be made on a full drive.
    if (mode == kRead || !ParentIsFolder(p) || Denied(p.parentKey)) return nullptr;
    Node created;
    created.displayPath = NewDisplay(p);
    created.attributes = FILE_ATTR_ARCHIVE;
    created.lastWriteTime = Tick();
    node = &(m_nodes[p.key] = created);
  }
  ++(mode == kRead ? node->readers : node->openCount);
  FileHandle* file = new FileHandle;
  file->key = p.key;
  file->writable = mode != kRead;
  file->append = mode == kAppend;
  file->position = mode == kAppend ? node->contents.size() : 0;
  m_open.insert(file);
  return file;
}

FileHandle* CSimFileSystem::OpenForReading(const char* path) { return Open(path, 0); }
FileHandle* CSimFileSystem::OpenForAppending(const char* path) { return Open(path, 1); }
FileHandle* CSimFileSystem::OpenForWriting(const char* path) { return Open(path, 2); }

std::size_t CSimFileSystem::Read(FileHandle* file, void* buffer, std::size_t size) {
  Lock lock(m_mutex);
  if (m_killed || !m_open.count(file)) return 0;
  const Node* node = Find(file->key);
  if (!node || file->position >= node->contents.size()) return 0;
  const std::size_t n = std::min(size, node->contents.size() - file->position);
  std::memcpy(buffer, node->contents.data() + file->position, n);
  file->position += n;
  return n;
}

std::size_t CSimFileSystem::Write(FileHandle* file, const void* data, std::size_t size) {
  Lock lock(m_mutex);
  if (!m_open.count(file) || !file->writable || size == 0) return 0;
  const Fate fate = NextChange();
  if (fate == Fate::Dead) return 0;
  Node* node = Find(file->key);
  if (!node) return 0;
  if (file->append) file->position = node->contents.size();
  // A kill stops the write halfway; a full drive takes what fits.
  std::size_t count = fate == Fate::Cut ? size / 2 : size;
  const std::uint64_t end = file->position + count;
  if (end > node->contents.size()) {
    const std::uint64_t growth = end - node->contents.size();
    const std::uint64_t room = FreeBytes(file->key);
    if (growth > room) count -= static_cast<std::size_t>(growth - room);
  }
  if (count == 0) return 0;
  // In place: a log appended line by line is not copied for every line.
  if (node->contents.size() < file->position + count) {
    m_used[file->key[0]] += file->position + count - node->contents.size();
    node->contents.resize(file->position + count);
  }
  std::memcpy(&node->contents[file->position], data, count);
  file->position += count;
  node->lastWriteTime = Tick();
  return count;
}

void CSimFileSystem::Close(FileHandle* file) {
  Lock lock(m_mutex);
  if (m_orphans.erase(file)) {
    delete file;
    return;
  }
  if (!m_open.erase(file)) return;
  if (Node* node = Find(file->key)) --(file->writable ? node->openCount : node->readers);
  delete file;
}

void CSimFileSystem::AddDrive(char letter) {
  Lock lock(m_mutex);
  const std::string key = std::string(1, Upper(letter)) + ":";
  Node root;
  root.displayPath = key;
  root.directory = true;
  root.lastWriteTime = m_clock;
  m_nodes.emplace(key, root);
}

bool CSimFileSystem::SetCurrentDirectory(const std::string& path) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  const Node* node = p.valid ? Find(p.key) : nullptr;
  if (!node || !node->directory) return false;
  m_currentKey = p.key;
  m_currentDisplay = node->displayPath;
  return true;
}

bool CSimFileSystem::MakeFoldersLocked(const ParsedPath& p) {
  if (!p.valid || p.hasWildcard) return false;
  std::string key = p.key.substr(0, 2);
  std::string display = p.display.substr(0, 2);
  if (!Find(key)) return false;
  std::size_t ki = 2, di = 2;
  while (ki < p.key.size()) {
    const std::size_t kn = p.key.find('\\', ki + 1);
    const std::size_t dn = p.display.find('\\', di + 1);
    key = p.key.substr(0, kn);
    display = p.display.substr(0, dn);
    Node* node = Find(key);
    if (node && !node->directory) return false;
    if (!node) {
      Node folder;
      folder.displayPath = Find(key.substr(0, key.rfind('\\')))->displayPath +
                           display.substr(display.rfind('\\'));
      folder.directory = true;
      folder.lastWriteTime = Tick();
      m_nodes[key] = folder;
    }
    if (kn == std::string::npos) break;
    ki = kn;
    di = dn;
  }
  return true;
}

bool CSimFileSystem::MakeFolders(const std::string& path) {
  Lock lock(m_mutex);
  return MakeFoldersLocked(Parse(path.c_str()));
}

bool CSimFileSystem::PutFile(const std::string& path, const std::string& contents,
                             std::uint32_t attributes, FileTime lastWriteTime) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  if (!p.valid || p.isRoot || p.hasWildcard) return false;
  std::string parentPath = p.display.substr(0, p.display.rfind('\\'));
  if (parentPath.size() == 2) parentPath += "\\";  // "C:" alone would mean the current folder
  if (!MakeFoldersLocked(Parse(parentPath.c_str()))) return false;
  Node* existing = Find(p.key);
  if (existing && existing->directory) return false;
  Node node;
  node.displayPath = existing ? existing->displayPath : NewDisplay(p);
  node.attributes = attributes & kSettableAttributes;
  node.lastWriteTime = lastWriteTime ? lastWriteTime : Tick();
  Erase(p.key);
  Node& placed = m_nodes[p.key] = node;
  SetContents(placed, p.key[0], contents);
  return true;
}

bool CSimFileSystem::MakeLink(const std::string& path, const std::string& target) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  const ParsedPath t = Parse(target.c_str());
  if (!p.valid || !t.valid || p.isRoot || Find(p.key) || !ParentIsFolder(p)) return false;
  const Node* to = Find(t.key);
  if (!to || !to->directory) return false;
  Node link;
  link.displayPath = NewDisplay(p);
  link.directory = true;
  link.attributes = FILE_ATTR_REPARSE_POINT;
  link.lastWriteTime = Tick();
  link.linkKey = t.key;
  link.linkDisplay = to->displayPath;
  m_nodes[p.key] = link;
  return true;
}

bool CSimFileSystem::GetFile(const std::string& path, std::string* contents) const {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  const Node* node = p.valid ? Find(p.key) : nullptr;
  if (!node || node->directory) return false;
  if (contents) *contents = node->contents;
  return true;
}

bool CSimFileSystem::Exists(const std::string& path) const {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  return p.valid && Find(p.key) != nullptr;
}

std::string CSimFileSystem::KeyOf(const std::string& path) const {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  return p.valid ? p.key : std::string();
}

void CSimFileSystem::SetClock(FileTime now) {
  Lock lock(m_mutex);
  m_clock = now;
}

FileTime CSimFileSystem::Clock() const {
  Lock lock(m_mutex);
  return m_clock;
}

void CSimFileSystem::SetFreeSpace(char drive, std::uint64_t bytes) {
  Lock lock(m_mutex);
  m_capacity[Upper(drive)] = m_used[Upper(drive)] + bytes;
}

void CSimFileSystem::SetDiskFull(char drive, bool full) {
  Lock lock(m_mutex);
  if (full) m_capacity[Upper(drive)] = m_used[Upper(drive)];
  else m_capacity.erase(Upper(drive));
}

void CSimFileSystem::KillAtChange(std::uint64_t n, std::function<void()> onKill) {
  Lock lock(m_mutex);
  m_killAt = n == 0 ? 0 : m_changes + n;
  m_onKill = std::move(onKill);
}

bool CSimFileSystem::Killed() const {
  Lock lock(m_mutex);
  return m_killed;
}

void CSimFileSystem::Restart() {
  Lock lock(m_mutex);
  m_killed = false;
  m_killAt = 0;
  m_onKill = nullptr;
}

std::uint64_t CSimFileSystem::ChangeCount() const {
  Lock lock(m_mutex);
  return m_changes;
}

void CSimFileSystem::SetReplacingMoveAvailable(bool available) {
  Lock lock(m_mutex);
  m_replacingMove = available;
}

void CSimFileSystem::SetAccessDenied(const std::string& path, bool denied) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  if (!p.valid) return;
  if (denied) m_denied.insert(p.key);
  else m_denied.erase(p.key);
}

void CSimFileSystem::SetInUse(const std::string& path, bool inUse) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  if (!p.valid) return;
  if (inUse) m_inUse.insert(p.key);
  else m_inUse.erase(p.key);
}

void CSimFileSystem::SetReadElsewhere(const std::string& path, bool reading) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  if (!p.valid) return;
  if (reading) m_readElsewhere.insert(p.key);
  else m_readElsewhere.erase(p.key);
}

void CSimFileSystem::SetLoaded(const std::string& path, bool loaded) {
  Lock lock(m_mutex);
  const ParsedPath p = Parse(path.c_str());
  if (!p.valid) return;
  if (loaded) m_loaded.insert(p.key);
  else m_loaded.erase(p.key);
}

void CSimFileSystem::ClearFaults() {
  Lock lock(m_mutex);
  m_loaded.clear();
  m_capacity.clear();
  m_denied.clear();
  m_inUse.clear();
  m_readElsewhere.clear();
}

FileSystemSnapshot CSimFileSystem::Snapshot() const {
  Lock lock(m_mutex);
  FileSystemSnapshot snapshot;
  for (const auto& [key, node] : m_nodes) {
    FileSystemSnapshotEntry e;
    e.path = node.displayPath;
    e.directory = node.directory;
    e.attributes = node.attributes;
    e.lastWriteTime = node.lastWriteTime;
    e.contents = node.contents;
    snapshot[key] = e;
  }
  return snapshot;
}

std::size_t CSimFileSystem::OpenFileCount() const {
  Lock lock(m_mutex);
  return m_open.size();
}

}  // namespace platform::sim
