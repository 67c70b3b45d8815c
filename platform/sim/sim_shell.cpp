#include "platform/sim/sim_shell.h"

#include <algorithm>
#include <cstring>

namespace platform::sim {

namespace {
using Lock = std::lock_guard<std::mutex>;

// What a saved link file holds.
const char kLinkHeader[] = "[SimShellLink]\r\nTarget=";

constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005L);
}  // namespace

CSimShell::CSimShell(FileSystem& files) : m_files(files) {}

CSimShell::~CSimShell() {
  for (Item* item : m_items) delete item;
  while (!m_persists.empty()) ReleasePersistFile(m_persists.begin()->first);
  while (!m_links.empty()) ReleaseLink(m_links.begin()->first);
}

void CSimShell::Unreference(Link* link) {
  if (--link->references == 0) delete link;
}

void CSimShell::Execute(Window, const char* verb, const char* file, const char* parameters,
                        const char* directory, int show) {
  Lock lock(m_mutex);
  m_executions.push_back({verb ? verb : "", file ? file : "", parameters ? parameters : "",
                          directory ? directory : "", show});
}

ShellItem CSimShell::PickFolder(Window, const char* title) {
  Lock lock(m_mutex);
  m_titles.push_back(title ? title : "");
  if (m_answers.empty()) return nullptr;
  auto [answer, path] = m_answers.front();
  m_answers.pop_front();
  if (answer == Answer::Cancel) return nullptr;
  Item* item = new Item{path, answer == Answer::Folder};
  m_items.push_back(item);
  return item;
}

bool CSimShell::ItemToPath(ShellItem item, char* buffer) {
  Lock lock(m_mutex);
  auto it = std::find(m_items.begin(), m_items.end(), static_cast<Item*>(item));
  if (it == m_items.end() || !(*it)->hasPath || (*it)->path.size() >= 300) return false;
  std::memcpy(buffer, (*it)->path.c_str(), (*it)->path.size() + 1);
  return true;
}

void CSimShell::ReleaseItem(ShellItem item) {
  Lock lock(m_mutex);
  if (!m_allocator) return;
  auto it = std::find(m_items.begin(), m_items.end(), static_cast<Item*>(item));
  if (it == m_items.end()) return;
  delete *it;
  m_items.erase(it);
}

HRESULT CSimShell::InitializeCom() {
  Lock lock(m_mutex);
  if (FAILED(m_initializeResult)) return m_initializeResult;
  // As CoInitialize: S_FALSE when the thread already had COM.
  return m_comDepth++ == 0 ? S_OK : S_FALSE;
}

void CSimShell::UninitializeCom() {
  Lock lock(m_mutex);
  if (m_comDepth > 0) --m_comDepth;
}

HRESULT CSimShell::CreateLink(ShellLink* link) {
  Lock lock(m_mutex);
  if (!link) return E_POINTER;
  *link = nullptr;
  if (m_comDepth == 0) return static_cast<HRESULT>(0x800401F0L);  // CO_E_NOTINITIALIZED
  if (FAILED(m_createResult)) return m_createResult;
  Link* object = new Link;
  m_links[object] = object;
  *link = object;
  return S_OK;
}

HRESULT CSimShell::SetLinkPath(ShellLink link, const char* targetPath) {
  Lock lock(m_mutex);
  auto it = m_links.find(link);
  if (it == m_links.end() || !targetPath) return E_POINTER;
  it->second->target = targetPath;
  return S_OK;
}

HRESULT CSimShell::QueryPersistFile(ShellLink link, PersistFile* persist) {
  Lock lock(m_mutex);
  if (!persist) return E_POINTER;
  *persist = nullptr;
  auto it = m_links.find(link);
  if (it == m_links.end()) return E_POINTER;
  if (FAILED(m_queryResult)) return m_queryResult;
  void* handle = new char;
  ++it->second->references;
  m_persists[handle] = it->second;
  *persist = handle;
  return S_OK;
}

int CSimShell::ToWide(const char* text, std::uint16_t* buffer, int size) {
  if (!text || size <= 0) return 0;
  const int needed = static_cast<int>(std::strlen(text)) + 1;
  if (needed > size) return 0;
  for (int i = 0; i < needed; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  return needed;
}

HRESULT CSimShell::SavePersistFile(PersistFile persist, const std::uint16_t* path) {
  std::string target;
  {
    Lock lock(m_mutex);
    auto it = m_persists.find(persist);
    if (it == m_persists.end() || !path) return E_POINTER;
    if (FAILED(m_saveResult)) return m_saveResult;
    target = it->second->target;
  }
  std::string narrow;
  for (const std::uint16_t* p = path; *p; ++p) narrow += static_cast<char>(*p & 0xFF);
  FileHandle* file = m_files.OpenForWriting(narrow.c_str());
  if (!file) return kAccessDenied;
  const std::string contents = kLinkHeader + target + "\r\n";
  const bool written = m_files.Write(file, contents.data(), contents.size()) == contents.size();
  m_files.Close(file);
  return written ? S_OK : kAccessDenied;
}

HRESULT CSimShell::LoadPersistFile(PersistFile persist, const std::uint16_t* path) {
  if (!path) return E_POINTER;
  std::string narrow;
  for (const std::uint16_t* p = path; *p; ++p) narrow += static_cast<char>(*p & 0xFF);
  std::string target;
  if (!ReadLinkTarget(narrow, &target)) return E_FAIL;
  Lock lock(m_mutex);
  auto it = m_persists.find(persist);
  if (it == m_persists.end()) return E_POINTER;
  it->second->target = target;
  return S_OK;
}

HRESULT CSimShell::GetLinkPath(ShellLink link, char* buffer, int size) {
  Lock lock(m_mutex);
  auto it = m_links.find(link);
  if (it == m_links.end() || !buffer || size <= 0) return E_POINTER;
  const std::string& target = it->second->target;
  if (static_cast<int>(target.size()) >= size) return E_FAIL;
  std::memcpy(buffer, target.c_str(), target.size() + 1);
  return target.empty() ? S_FALSE : S_OK;
}

void CSimShell::ReleasePersistFile(PersistFile persist) {
  Lock lock(m_mutex);
  auto it = m_persists.find(persist);
  if (it == m_persists.end()) return;
  Unreference(it->second);
  m_persists.erase(it);
  delete static_cast<char*>(persist);
}

void CSimShell::ReleaseLink(ShellLink link) {
  Lock lock(m_mutex);
  auto it = m_links.find(link);
  if (it == m_links.end()) return;
  Unreference(it->second);
  m_links.erase(it);
}

std::vector<ShellExecution> CSimShell::Executions() const {
  Lock lock(m_mutex);
  return m_executions;
}

void CSimShell::QueuePickedFolder(const std::string& path) {
  Lock lock(m_mutex);
  m_answers.emplace_back(Answer::Folder, path);
}

void CSimShell::QueuePickedItemWithoutPath() {
  Lock lock(m_mutex);
  m_answers.emplace_back(Answer::NoPath, "");
}

void CSimShell::QueuePickerCancel() {
  Lock lock(m_mutex);
  m_answers.emplace_back(Answer::Cancel, "");
}

std::vector<std::string> CSimShell::PickerTitles() const {
  Lock lock(m_mutex);
  return m_titles;
}

void CSimShell::SetAllocatorAvailable(bool available) {
  Lock lock(m_mutex);
  m_allocator = available;
}

int CSimShell::OutstandingItems() const {
  Lock lock(m_mutex);
  return static_cast<int>(m_items.size());
}

void CSimShell::SetInitializeResult(HRESULT result) {
  Lock lock(m_mutex);
  m_initializeResult = result;
}

void CSimShell::SetCreateLinkResult(HRESULT result) {
  Lock lock(m_mutex);
  m_createResult = result;
}

void CSimShell::SetQueryPersistFileResult(HRESULT result) {
  Lock lock(m_mutex);
  m_queryResult = result;
}

void CSimShell::SetSaveResult(HRESULT result) {
  Lock lock(m_mutex);
  m_saveResult = result;
}

int CSimShell::ComInitializations() const {
  Lock lock(m_mutex);
  return m_comDepth;
}

int CSimShell::LiveObjects() const {
  Lock lock(m_mutex);
  return static_cast<int>(m_links.size() + m_persists.size());
}

bool CSimShell::ReadLinkTarget(const std::string& linkPath, std::string* target) const {
  FileHandle* file = m_files.OpenForReading(linkPath.c_str());
  if (!file) return false;
  std::string contents;
  char chunk[256];
  for (std::size_t n; (n = m_files.Read(file, chunk, sizeof chunk)) > 0;) contents.append(chunk, n);
  m_files.Close(file);
  const std::string header = kLinkHeader;
  if (contents.compare(0, header.size(), header) != 0 || contents.size() < header.size() + 2)
    return false;
  if (target) *target = contents.substr(header.size(), contents.size() - header.size() - 2);
  return true;
}

}  // namespace platform::sim
