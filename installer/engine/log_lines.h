// The line format of the uninstall log "PM.UNI" and of the journal
// "PM.JNL", in one place: the install run, the journal's merge into a new
// run and UnInstall.exe all read and write lines through it, so that a line
// one of them takes is a line all of them take.
//
// Lines are 8-bit text ended by CR LF. "PM.UNI" is a sequence of sections,
// each the header line "<UnInstall Infomation>" followed by action lines
// "<kind> <path>" (kind 1 to 4, one space, a full path), newest first, with
// no end marker. "PM.JNL" holds action lines only, oldest first, and one
// line form of its own: "5 <path>", the file at path being set aside as
// "~PMOLD.TMP" in its folder while it is replaced (a system without the
// replacing rename), so that whoever finds the set-aside file knows whose
// it is. A run also keeps every product file it replaces until it ends, as
// a pair of lines written before the file is renamed aside: "6 <path>" (the
// replaced file) followed by "7 <path>" (the name it is kept under in the
// same folder); "8 <path>" (the log's path) says that the run's log is
// written, so that what the pairs above it keep is to be deleted, not put
// back.
#pragma once
#include <cstddef>
#include <new>

#include "platform/file_system.h"
#include "platform/platform.h"

// The header line that opens each section of "PM.UNI".
inline constexpr char UNINSTALL_SECTION_HEADER[] = "<UnInstall Infomation>";
// The two files, in the target folder.
inline constexpr char UNINSTALL_LOG_NAME[] = "PM.UNI";
inline constexpr char INSTALL_JOURNAL_NAME[] = "PM.JNL";

// The journal's set-aside line kinds; never in "PM.UNI".
inline constexpr int JOURNAL_SET_ASIDE = 5;   // set aside as "~PMOLD.TMP"
inline constexpr int JOURNAL_REPLACED = 6;    // a replaced file, kept under the next line's name
inline constexpr int JOURNAL_KEPT_AS = 7;     // the name the file of the line before is kept under
inline constexpr int JOURNAL_RUN_DONE = 8;    // the log is written: kept files go

// What one line of a log is.
inline constexpr int LOG_LINE_ACTION = 1;      // "<kind> <path>" with kind 1 to 4
inline constexpr int LOG_LINE_HEADER = 2;      // the section header
inline constexpr int LOG_LINE_SET_ASIDE = 3;   // kinds 5 to 8 (the journal only)
inline constexpr int LOG_LINE_DAMAGED = 0;     // anything else: passed over

// Longest path a line can carry: the installer composes paths in
// 300-character buffers, so a longer one was never written by it.
inline constexpr int LOG_PATH_MAX = 299;

struct LogLine {
  int type = LOG_LINE_DAMAGED;
  int kind = 0;                        // ACTION_FILE .. ACTION_DLL, or JOURNAL_SET_ASIDE
  char path[LOG_PATH_MAX + 1] = "";    // the path, terminated
};

// Classifies one line, given without its line end. An action line is the
// kind in decimal without sign or leading zeros, one space and a full path
// ("X:\...", "X:/..." or "\\server\..."): a relative path would name
// something in whatever folder is current. A line holding a NUL or CR byte,
// a control character or one of < > " | * ? is damaged: no Windows path
// holds one (the journal marks a line cut short with "|"), and a NUL would
// cut the path short so that it names another file.
void ParseLogLine(const char* text, std::size_t length, LogLine* line);

// 1 when path can be written as the path of a line that ParseLogLine takes
// back unchanged, else 0.
int IsLoggablePath(const char* path);

// Writes "<kind> <path>" CR LF into buffer (size bytes) and returns its
// length; 0 when the path is not loggable or the line does not fit.
std::size_t FormatLogLine(int kind, const char* path, char* buffer, std::size_t size);

// Reads a file line by line in chunks, so that a huge or damaged file costs
// no more memory than one chunk and one line.
class CLogLineReader {
 public:
  // file must be open for reading; it is not closed here.
  CLogLineReader(platform::FileSystem& files, platform::FileHandle* file);
  CLogLineReader(const CLogLineReader&) = delete;
  CLogLineReader& operator=(const CLogLineReader&) = delete;
  virtual ~CLogLineReader() = default;

  // The next line, classified; false at the end of the file. A line ended
  // by LF loses the LF and one CR before it. A last line without its line
  // end was cut off (a full disk, a crash) and is damaged, as is a line
  // too long to be an action line.
  virtual bool Next(LogLine* line);
  // After Next gave false: whether the file ended inside a line.
  virtual bool EndedInsideLine() const { return m_endedInside; }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  // Room for the kind, the space, the longest path and a CR, with margin.
  static constexpr std::size_t kLineRoom = LOG_PATH_MAX + 32;

  bool Fill();

  platform::FileSystem& m_files;
  platform::FileHandle* m_file;
  char m_chunk[kChunk];
  std::size_t m_used = 0;
  std::size_t m_pos = 0;
  bool m_end = false;
  bool m_endedInside = false;
  char m_line[kLineRoom];
};

// Calls onLine(line) for every line of the file at path, read by the
// reader above. *endsCut, when given, tells whether the file ends inside a
// line. Returns false when the file cannot be read.
template <typename OnLine>
bool ReadLogLines(const char* path, OnLine onLine, bool* endsCut = nullptr) {
  platform::FileSystem& files = *platform::Current().files;
  platform::FileHandle* file = files.OpenForReading(path);
  if (!file) return false;
  // The reader holds a chunk of the file: not on the worker's stack.
  CLogLineReader* reader = new (std::nothrow) CLogLineReader(files, file);
  LogLine* line = new (std::nothrow) LogLine;
  const bool ready = reader && line;
  if (ready) {
    while (reader->Next(line)) onLine(*line);
    if (endsCut) *endsCut = reader->EndedInsideLine();
  }
  delete line;
  delete reader;
  files.Close(file);
  return ready;
}
