#include "installer/wizard/licence_text.h"

#include <cstddef>
#include <memory>
#include <new>

#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// Closes a file of the file-system service on scope exit.
class COpenFile {
 public:
  explicit COpenFile(platform::FileHandle* file) : m_file(file) {}
  COpenFile(const COpenFile&) = delete;
  COpenFile& operator=(const COpenFile&) = delete;
  ~COpenFile() {
    if (m_file) platform::Current().files->Close(m_file);
  }
  platform::FileHandle* get() const { return m_file; }

 private:
  platform::FileHandle* m_file;
};

constexpr std::size_t kChunk = 512;

}  // namespace

int LoadLicenceText(platform::Window field, const char* path) {
  platform::FileSystem& files = *platform::Current().files;
  std::size_t bytes = 0;
  std::size_t lineFeeds = 0;
  {
    COpenFile file(files.OpenForReading(path));
    if (!file.get()) return 0;
    char chunk[kChunk];
    std::size_t got;
    while ((got = files.Read(file.get(), chunk, kChunk)) > 0) {
      bytes += got;
      for (std::size_t i = 0; i < got; ++i)
        if (chunk[i] == '\n') ++lineFeeds;
    }
  }
  // Room for every byte, a CR before every LF, and the terminator.
  const std::size_t capacity = bytes + lineFeeds + 2;
  std::unique_ptr<char[]> text(new (std::nothrow) char[capacity]);
  if (!text) return 0;
  COpenFile file(files.OpenForReading(path));
  if (!file.get()) return 0;
  std::size_t written = 0;
  const std::size_t limit = capacity - 1;  // the terminator's place
  char chunk[kChunk];
  std::size_t got;
  bool full = false;
  while (!full && (got = files.Read(file.get(), chunk, kChunk)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      char c = chunk[i];
      if (c == '\r') continue;
      std::size_t need = c == '\n' ? 2 : 1;
      if (written + need > limit) {
        full = true;
        break;
      }
      if (c == '\n') text[written++] = '\r';
      text[written++] = c;
    }
  }
  text[written] = '\0';
  platform::Current().ui->SetText(field, text.get());
  return 1;
}
