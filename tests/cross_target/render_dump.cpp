// render_dump OUTPUT: renders the fixed cases on objects of the linked code
// and writes, for each, its index, its length and its bytes.
// render_dump --span-ops NAME OUTPUT: the same on the span operations named
// (sse2, avx2, scalar) instead of the widest the processor runs.
// render_dump --com DLL OUTPUT (Windows build): the same, on objects that
// CoCreateInstance makes from the registered DLL, whose Windows path is DLL.
// render_dump --compare EXPECTED ACTUAL: compares two such files case by
// case and names the cases that differ.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shadow/kernels/fast/span_ops.h"
#include "tests/cross_target/dump_compare.h"
#include "tests/cross_target/dump_records.h"
#include "tests/cross_target/render_cases.h"
#include "tests/cross_target/shadower_source.h"
#ifdef _WIN32
#include "tests/cross_target/com_shadower_source.h"
#endif

namespace {

int Dump(CShadowerSource& source, const char* path) {
  std::vector<std::uint8_t> dump;
  const std::vector<RenderCase> cases = MakeRenderCases();
  std::vector<std::uint8_t> record;
  std::string error;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (!source.Render(cases[i], record, error)) {
      std::fprintf(stderr, "render_dump: case %u: %s\n", static_cast<unsigned>(i), error.c_str());
      return 1;
    }
    AppendRecord(dump, static_cast<std::uint32_t>(i), record);
  }
  if (!WriteDumpFile(path, dump)) {
    std::fprintf(stderr, "render_dump: cannot write %s\n", path);
    return 2;
  }
  std::printf("render_dump: %u cases, %u bytes\n", static_cast<unsigned>(cases.size()),
              static_cast<unsigned>(dump.size()));
  return 0;
}

#ifdef _WIN32
int DumpThroughCom(const char* dllPath, const char* path) {
  CComShadowerSource source(dllPath);
  std::string error;
  if (!source.Start(error)) {
    std::fprintf(stderr, "render_dump: %s\n", error.c_str());
    return 1;
  }
  return Dump(source, path);
}
#endif

// The linked code's dump on path; which span operations it ran is printed
// for the test to check that it compared the path it meant to.
int DumpLinked(ShadowPath path, const char* output) {
  const CSpanOps* ops = GetSpanOps(path);
  if (ops == nullptr) {
    std::fprintf(stderr, "render_dump: this processor or build does not run the %s span operations\n",
                 GetShadowPathName(path));
    return 1;
  }
  SetShadowPathForTesting(path);
  std::printf("render_dump: span operations %s\n", ops->GetName());
  CLinkedShadowerSource source;
  return Dump(source, output);
}

bool FindSpanOpsPath(const char* name, ShadowPath& path) {
  for (ShadowPath p : {SHADOW_PATH_FAST_SCALAR, SHADOW_PATH_FAST_MMX, SHADOW_PATH_FAST_SSE2, SHADOW_PATH_FAST_AVX2})
    if (std::strcmp(GetShadowPathName(p), name) == 0) {
      path = p;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return DumpLinked(SHADOW_PATH_FAST, argv[1]);
  ShadowPath path = SHADOW_PATH_FAST;
  if (argc == 4 && std::strcmp(argv[1], "--span-ops") == 0 && FindSpanOpsPath(argv[2], path))
    return DumpLinked(path, argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return CompareDumps(argv[2], argv[3]);
#ifdef _WIN32
  if (argc == 4 && std::strcmp(argv[1], "--com") == 0) return DumpThroughCom(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: render_dump [--span-ops scalar|mmx|sse2|avx2] OUTPUT | render_dump --com DLL OUTPUT | "
               "render_dump --compare EXPECTED ACTUAL\n");
#else
  std::fprintf(stderr,
               "usage: render_dump [--span-ops scalar|mmx|sse2|avx2] OUTPUT | render_dump --compare EXPECTED ACTUAL\n");
#endif
  return 2;
}
