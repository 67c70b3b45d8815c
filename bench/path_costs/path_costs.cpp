// path_costs [SIZE...]: what each span-operation path costs on this build
// and processor. Renders the benchmark object (SIZE x SIZE, 2048 when no
// size is given) as a wall shadow (blur 31 and 7) and a floor shadow (blur
// 31, scale 0.5, angle 30) through RenderShadow on the fast path as
// dispatched, on every variant the processor runs (AVX2, SSE2, MMX), on the
// portable variant (the x87 code of the 32-bit builds) and on the reference
// splat; checks that all give the same bytes; prints medians and each
// path's time over the SSE2 path's. The fast paths are timed side by side:
// each round renders once on each, so that the machine's other load falls
// on all of them alike. Built on every target, so that the Windows build is
// measured under Wine as it ships and the 32-bit Linux build natively.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_object.h"
#include "bench/shadow_job.h"
#include "shadow/component/comumbracast.h"
#include "shadow/kernels/fast/shadow_path.h"
#include "shadow/kernels/fast/span_ops.h"

namespace {

using Clock = std::chrono::steady_clock;

const int FAST_ROUNDS = 15;
const int REFERENCE_RUNS = 3;
const int DEFAULT_SIZE = 2048;

struct Shadow {
  const char* name;
  ShadowSettings settings;
};

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double TimeOnce(CShadowJob& job, ShadowPath path) {
  SetShadowPathForTesting(path);
  const Clock::time_point start = Clock::now();
  job.Render();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  SetShadowPathForTesting(SHADOW_PATH_FAST);
  return ms;
}

// The median of rounds renderings on each path, the paths taking turns.
std::vector<double> TimeSideBySide(CShadowJob& job, const std::vector<ShadowPath>& paths, int rounds) {
  std::vector<std::vector<double>> times(paths.size());
  for (ShadowPath path : paths) TimeOnce(job, path);  // warm caches and page in the buffers
  for (int round = 0; round < rounds; ++round)
    for (std::size_t i = 0; i < paths.size(); ++i) times[i].push_back(TimeOnce(job, paths[i]));
  std::vector<double> medians;
  for (const std::vector<double>& pathTimes : times) medians.push_back(Median(pathTimes));
  return medians;
}

std::vector<unsigned char> RenderOn(CShadowJob& job, ShadowPath path) {
  SetShadowPathForTesting(path);
  job.Render();
  SetShadowPathForTesting(SHADOW_PATH_FAST);
  return job.GetShadow();
}

const char* PathLabel(ShadowPath path) {
  return path == SHADOW_PATH_FAST_SCALAR ? "portable" : GetShadowPathName(path);
}

// One size: returns 1 when a path gave other bytes than the reference.
int RunSize(int size, const std::vector<Shadow>& shadows, const std::vector<ShadowPath>& paths) {
  const std::vector<unsigned char> object = MakeBenchObject(size);
  std::printf("object %d x %d; the fast path runs the %s span operations\n", size, size,
              GetSpanOps(SHADOW_PATH_FAST)->GetName());
  std::printf("%-8s %-10s %10s  %s\n", "shadow", "path", "median", "ratio");
  int status = 0;
  for (const Shadow& shadow : shadows) {
    CShadowJob job(object, size, size, shadow.settings);
    const std::vector<unsigned char> expected = RenderOn(job, SHADOW_PATH_REFERENCE);
    bool same = true;
    for (ShadowPath path : paths) same = same && RenderOn(job, path) == expected;
    if (!same) {
      std::printf("%-8s DIFFERENT BYTES on the paths: no timing\n", shadow.name);
      status = 1;
      continue;
    }
    const std::vector<double> medians = TimeSideBySide(job, paths, FAST_ROUNDS);
    double sse2 = 0.0;
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (paths[i] == SHADOW_PATH_FAST_SSE2) sse2 = medians[i];
    for (std::size_t i = 0; i < paths.size(); ++i) {
      std::printf("%-8s %-10s %8.3f ms", shadow.name, PathLabel(paths[i]), medians[i]);
      if (sse2 > 0.0 && paths[i] != SHADOW_PATH_FAST_SSE2) std::printf("  %.2fx sse2", medians[i] / sse2);
      std::printf("\n");
    }
    std::vector<double> referenceTimes;
    for (int run = 0; run < REFERENCE_RUNS; ++run) referenceTimes.push_back(TimeOnce(job, SHADOW_PATH_REFERENCE));
    const double reference = Median(referenceTimes);
    std::printf("%-8s %-10s %7.2f ms  fast %.1fx, portable %.1fx faster than it\n", shadow.name, "reference",
                reference, reference / medians[0], reference / medians.back());
    std::fflush(stdout);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 8192) {
      std::fprintf(stderr, "usage: %s [SIZE...]   (objects SIZE x SIZE, 1 to 8192; default %d)\n", argv[0],
                   DEFAULT_SIZE);
      return 2;
    }
    sizes.push_back(size);
  }
  if (sizes.empty()) sizes.push_back(DEFAULT_SIZE);

  Shadow wall31{"wall31", ShadowSettings()};
  wall31.settings.shadowType = CComUmbracast::SHADOW_WALL;
  wall31.settings.blur = 31;
  Shadow wall7 = wall31;
  wall7.name = "wall7";
  wall7.settings.blur = 7;
  Shadow floor31{"floor31", ShadowSettings()};
  floor31.settings.shadowType = CComUmbracast::SHADOW_FLOOR;
  floor31.settings.blur = 31;
  floor31.settings.scale = 0.5f;
  floor31.settings.angle = 30;

  // The dispatched path first, the portable one last.
  std::vector<ShadowPath> paths = {SHADOW_PATH_FAST};
  for (ShadowPath path : {SHADOW_PATH_FAST_AVX2, SHADOW_PATH_FAST_SSE2, SHADOW_PATH_FAST_MMX})
    if (IsShadowPathAvailable(path)) paths.push_back(path);
  paths.push_back(SHADOW_PATH_FAST_SCALAR);

  int status = 0;
  for (int size : sizes) status |= RunSize(size, {wall31, wall7, floor31}, paths);
  return status;
}
