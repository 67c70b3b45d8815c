#include "tests/cross_target/dump_records.h"

#include <fstream>
#include <iterator>

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

void AppendRecord(std::vector<std::uint8_t>& dump, std::uint32_t index, const std::vector<std::uint8_t>& record) {
  PutWord(dump, index);
  PutWord(dump, static_cast<std::uint32_t>(record.size()));
  dump.insert(dump.end(), record.begin(), record.end());
}

bool SplitRecords(const std::vector<std::uint8_t>& dump, DumpRecords& records) {
  size_t at = 0;
  const auto word = [&](std::uint32_t& v) {
    if (dump.size() - at < 4) return false;
    v = dump[at] | dump[at + 1] << 8 | dump[at + 2] << 16 | static_cast<std::uint32_t>(dump[at + 3]) << 24;
    at += 4;
    return true;
  };
  while (at < dump.size()) {
    std::uint32_t index = 0;
    std::uint32_t length = 0;
    if (!word(index) || !word(length) || index != records.size() || dump.size() - at < length) return false;
    records.emplace_back(dump.begin() + at, dump.begin() + at + length);
    at += length;
  }
  return true;
}

bool ReadDumpFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteDumpFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}
