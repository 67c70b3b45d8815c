#include "installer/engine/log_lines.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Characters no Windows name holds. An install's journal ends a line that
// a kill cut short with "|", and a wildcard would make a look-up match
// other files.
bool HasForbiddenCharacter(const char* path, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 32 || std::strchr("<>\"|*?", c)) return true;
  }
  return false;
}

bool IsFullPath(const char* path, std::size_t length) {
  if (length >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
      IsSeparator(path[2]))
    return true;
  return length >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
}

}  // namespace

void ParseLogLine(const char* text, std::size_t length, LogLine* line) {
  line->type = LOG_LINE_DAMAGED;
  line->kind = 0;
  line->path[0] = '\0';
  if (std::memchr(text, '\0', length) || std::memchr(text, '\r', length)) return;
  const std::size_t headerLength = sizeof UNINSTALL_SECTION_HEADER - 1;
  if (length == headerLength && std::memcmp(text, UNINSTALL_SECTION_HEADER, length) == 0) {
    line->type = LOG_LINE_HEADER;
    return;
  }
  // One digit from 1 to 8; a longer number, a sign or a leading zero is
  // no kind the installer writes.
  if (length < 3 || text[0] < '1' || text[0] > '8' || text[1] != ' ') return;
  const char* path = text + 2;
  const std::size_t pathLength = length - 2;
  if (pathLength > static_cast<std::size_t>(LOG_PATH_MAX) || !IsFullPath(path, pathLength) ||
      HasForbiddenCharacter(path, pathLength))
    return;
  line->kind = text[0] - '0';
  line->type = line->kind >= JOURNAL_SET_ASIDE ? LOG_LINE_SET_ASIDE : LOG_LINE_ACTION;
  std::memcpy(line->path, path, pathLength);
  line->path[pathLength] = '\0';
}

int IsLoggablePath(const char* path) {
  if (!path) return 0;
  const std::size_t length = std::strlen(path);
  return length <= static_cast<std::size_t>(LOG_PATH_MAX) && IsFullPath(path, length) &&
                 !HasForbiddenCharacter(path, length)
             ? 1
             : 0;
}

std::size_t FormatLogLine(int kind, const char* path, char* buffer, std::size_t size) {
  if (kind < 1 || kind > JOURNAL_RUN_DONE || !IsLoggablePath(path)) return 0;
  const int n = std::snprintf(buffer, size, "%d %s\r\n", kind, path);
  return n > 0 && static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : 0;
}

CLogLineReader::CLogLineReader(platform::FileSystem& files, platform::FileHandle* file)
    : m_files(files), m_file(file) {}

bool CLogLineReader::Fill() {
  if (m_end) return false;
  m_used = m_files.Read(m_file, m_chunk, kChunk);
  m_pos = 0;
  if (m_used == 0) m_end = true;
  return m_used != 0;
}

bool CLogLineReader::Next(LogLine* line) {
  std::size_t length = 0;   // bytes of the line seen, kept or not
  bool any = false;
  for (;;) {
    if (m_pos == m_used && !Fill()) break;
    any = true;
    const char* start = m_chunk + m_pos;
    const std::size_t avail = m_used - m_pos;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
    const std::size_t take = lf ? static_cast<std::size_t>(lf - start) : avail;
    if (length < kLineRoom) {
      const std::size_t keep = take < kLineRoom - length ? take : kLineRoom - length;
      std::memcpy(m_line + length, start, keep);
    }
    length += take;
    m_pos += take + (lf ? 1 : 0);
    if (lf) {
      if (length > kLineRoom) {
        ParseLogLine("", 0, line);  // too long for any action line
        return true;
      }
      if (length > 0 && m_line[length - 1] == '\r') --length;
      ParseLogLine(m_line, length, line);
      return true;
    }
  }
  if (!any) return false;
  m_endedInside = true;
  // The file ends inside a line: its end may be missing, so its path may
  // name some other file.
  ParseLogLine("", 0, line);
  return true;
}
