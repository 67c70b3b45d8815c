// render_dump OUTPUT: renders the fixed cases and writes, for each, its
// index, its length and its bytes.
// render_dump --compare EXPECTED ACTUAL: compares two such files case by
// case and names the cases that differ.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cross_target/render_cases.h"

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Splits a dump into its records; false when it is malformed.
bool SplitRecords(const std::vector<std::uint8_t>& bytes, std::vector<std::vector<std::uint8_t>>& records) {
  size_t at = 0;
  const auto word = [&](std::uint32_t& v) {
    if (bytes.size() - at < 4) return false;
    v = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    at += 4;
    return true;
  };
  while (at < bytes.size()) {
    std::uint32_t index = 0;
    std::uint32_t length = 0;
    if (!word(index) || !word(length) || index != records.size() || bytes.size() - at < length) return false;
    records.emplace_back(bytes.begin() + at, bytes.begin() + at + length);
    at += length;
  }
  return true;
}

int Dump(const char* path) {
  std::vector<std::uint8_t> out;
  const std::vector<RenderCase> cases = MakeRenderCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::vector<std::uint8_t> record = RunRenderCase(cases[i]);
    PutWord(out, static_cast<std::uint32_t>(i));
    PutWord(out, static_cast<std::uint32_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "render_dump: cannot write %s\n", path);
    return 2;
  }
  std::printf("render_dump: %u cases, %u bytes\n", static_cast<unsigned>(cases.size()),
              static_cast<unsigned>(out.size()));
  return 0;
}

int Compare(const char* expectedPath, const char* actualPath) {
  std::vector<std::uint8_t> expectedBytes;
  std::vector<std::uint8_t> actualBytes;
  if (!ReadFile(expectedPath, expectedBytes) || !ReadFile(actualPath, actualBytes)) {
    std::fprintf(stderr, "render_dump: cannot read %s or %s\n", expectedPath, actualPath);
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> expected;
  std::vector<std::vector<std::uint8_t>> actual;
  if (!SplitRecords(expectedBytes, expected) || !SplitRecords(actualBytes, actual)) {
    std::fprintf(stderr, "render_dump: a dump is malformed\n");
    return 2;
  }
  const std::vector<RenderCase> cases = MakeRenderCases();
  if (expected.size() != cases.size() || actual.size() != cases.size()) {
    std::fprintf(stderr, "render_dump: %u cases expected, dumps hold %u and %u\n",
                 static_cast<unsigned>(cases.size()), static_cast<unsigned>(expected.size()),
                 static_cast<unsigned>(actual.size()));
    return 1;
  }
  unsigned differing = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    if (differing < 20) {
      size_t at = 0;
      while (at < expected[i].size() && at < actual[i].size() && expected[i][at] == actual[i][at]) ++at;
      std::fprintf(stderr, "case %u differs at byte %u: %s\n", static_cast<unsigned>(i),
                   static_cast<unsigned>(at), cases[i].name.c_str());
    }
    ++differing;
  }
  if (differing != 0) {
    std::fprintf(stderr, "render_dump: %u of %u cases differ\n", differing, static_cast<unsigned>(cases.size()));
    return 1;
  }
  std::printf("render_dump: all %u cases agree (%u bytes)\n", static_cast<unsigned>(cases.size()),
              static_cast<unsigned>(expectedBytes.size()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return Dump(argv[1]);
  if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return Compare(argv[2], argv[3]);
  std::fprintf(stderr, "usage: render_dump OUTPUT | render_dump --compare EXPECTED ACTUAL\n");
  return 2;
}
