// Google Benchmark over the component's RenderShadow: both kernels, fast and
// reference paths, object sizes 256^2 .. 4096^2 and blurs 0, 7, 15, 31.
// Items per second are object pixels per second, so a cost linear in the
// pixel count shows as the same rate at every size.
//
//   shadow_benchmarks --benchmark_filter='wall/fast/.*'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_object.h"
#include "bench/shadow_job.h"
#include "shadow/component/comumbracast.h"
#include "shadow/kernels/fast/shadow_path.h"

namespace {

const int BENCH_SIZES[] = {256, 1024, 2048, 4096};
const int BENCH_BLURS[] = {0, 7, 15, 31};

// The reference splat costs about a second per 2048^2 object at blur 31;
// one iteration is enough to see that, and keeps the run to minutes.
const double BENCH_REFERENCE_SLOW_PIXEL_CELLS = 256.0 * 1024 * 1024;

void RenderShadowBenchmark(benchmark::State& state, int shadowType, ShadowPath path, int size, int blur) {
  ShadowSettings settings;
  settings.shadowType = shadowType;
  settings.blur = blur;
  const std::vector<unsigned char> object = MakeBenchObject(size);
  CShadowJob job(object, size, size, settings);
  SetShadowPathForTesting(path);
  for (auto _ : state) {
    job.Render();
    benchmark::DoNotOptimize(job.GetShadow().data());
    benchmark::ClobberMemory();
  }
  SetShadowPathForTesting(SHADOW_PATH_FAST);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

void RegisterAll() {
  const struct {
    const char* name;
    int type;
  } kernels[] = {{"wall", CComUmbracast::SHADOW_WALL}, {"floor", CComUmbracast::SHADOW_FLOOR}};
  const ShadowPath paths[] = {SHADOW_PATH_FAST, SHADOW_PATH_REFERENCE};
  for (const auto& kernel : kernels)
    for (ShadowPath path : paths)
      for (int size : BENCH_SIZES)
        for (int blur : BENCH_BLURS) {
          const std::string name = std::string(kernel.name) + "/" + GetShadowPathName(path) + "/" +
                                   std::to_string(size) + "/blur" + std::to_string(blur);
          benchmark::internal::Benchmark* b =
              benchmark::RegisterBenchmark(name.c_str(), RenderShadowBenchmark, kernel.type, path, size, blur);
          b->Unit(benchmark::kMillisecond)->UseRealTime();
          const double cells = static_cast<double>(size) * size * ((blur | 1) * (blur | 1));
          if (path == SHADOW_PATH_REFERENCE && cells >= BENCH_REFERENCE_SLOW_PIXEL_CELLS) b->Iterations(1);
        }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
