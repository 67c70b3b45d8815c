#include "tests/cross_target/dump_compare.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/cross_target/dump_records.h"
#include "tests/cross_target/render_cases.h"

int CompareDumps(const char* expectedPath, const char* actualPath) {
  std::vector<std::uint8_t> expectedBytes;
  std::vector<std::uint8_t> actualBytes;
  if (!ReadDumpFile(expectedPath, expectedBytes) || !ReadDumpFile(actualPath, actualBytes)) {
    std::fprintf(stderr, "render_dump: cannot read %s or %s\n", expectedPath, actualPath);
    return 2;
  }
  DumpRecords expected;
  DumpRecords actual;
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
