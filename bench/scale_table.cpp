#include "bench/scale_table.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_object.h"
#include "bench/shadow_job.h"
#include "shadow/component/comumbracast.h"

namespace {

using Clock = std::chrono::steady_clock;

const int SCALE_SIZES[] = {256, 1024, 2048, 4096};
// Samples per measurement; each sample repeats the work until it covers
// about as many pixels as one 1024^2 rendering, so that small objects are
// timed over more than a timer tick. The median sample counts.
const int SCALE_SAMPLES = 15;
const double SCALE_SAMPLE_PIXELS = 1024.0 * 1024.0;

struct Timing {
  double median;
  double best;
};

template <typename Work>
Timing MsPerCall(int size, Work&& work) {
  const int repeats = std::max(1, static_cast<int>(SCALE_SAMPLE_PIXELS / (static_cast<double>(size) * size)));
  work();  // warm caches and page in the buffers
  std::vector<double> samples;
  for (int s = 0; s < SCALE_SAMPLES; ++s) {
    const Clock::time_point start = Clock::now();
    for (int r = 0; r < repeats; ++r) work();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats);
  }
  std::sort(samples.begin(), samples.end());
  return Timing{samples[samples.size() / 2], samples.front()};
}

// The time of a rendering with the job's settings that follows, on the
// same shadower, a rendering with other ones (untimed): what a first
// rendering of new parameters costs, with nothing the shadower keeps from
// the last call (the floor's row kernels) fitting it. Sampled as
// MsPerCall samples.
Timing MsPerFirstCall(int size, CShadowJob& job, const ShadowSettings& settings, const ShadowSettings& other) {
  const int repeats = std::max(1, static_cast<int>(SCALE_SAMPLE_PIXELS / (static_cast<double>(size) * size)));
  std::vector<double> samples;
  for (int s = 0; s < SCALE_SAMPLES; ++s) {
    double ms = 0.0;
    for (int r = 0; r < repeats; ++r) {
      job.Apply(other);
      job.Render();
      job.Apply(settings);
      const Clock::time_point start = Clock::now();
      job.Render();
      ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    samples.push_back(ms / repeats);
  }
  job.Apply(settings);
  std::sort(samples.begin(), samples.end());
  return Timing{samples[samples.size() / 2], samples.front()};
}

// Reads every word of the object once and writes every word of a pixmap of
// the shadow's size once, at the speed of plain loops over memory.
Timing TimeBandwidthFloor(int size, const std::vector<unsigned char>& object, std::size_t shadowPixels) {
  std::vector<std::uint32_t> in(object.size() / 4);
  for (std::size_t i = 0; i < in.size(); ++i)
    in[i] = static_cast<std::uint32_t>(object[i * 4 + 3]) << 24;
  std::vector<std::uint32_t> out(shadowPixels, 0);
  volatile std::uint32_t sink = 0;
  const Timing ms = MsPerCall(size, [&] {
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < in.size(); ++i) seen |= in[i];
    std::uint32_t* destination = out.data();
    const std::uint32_t word = seen & 0xFF000000u;
    for (std::size_t i = 0; i < out.size(); ++i) destination[i] = word;
    sink = out[out.size() / 2];
  });
  (void)sink;
  return ms;
}

}  // namespace

bool RunScaleTable(const ShadowerFactory& factory, const char* label) {
  ShadowSettings wall;
  wall.shadowType = CComUmbracast::SHADOW_WALL;
  wall.blur = 31;
  ShadowSettings floor;
  floor.shadowType = CComUmbracast::SHADOW_FLOOR;
  floor.blur = 31;
  floor.scale = 0.5f;
  floor.angle = 30;
  const struct {
    const char* name;
    const ShadowSettings* settings;
  } shadows[] = {{"wall31", &wall}, {"floor31", &floor}};

  for (const int size : SCALE_SIZES) {
    const std::vector<unsigned char> object = MakeBenchObject(size);
    for (const auto& shadow : shadows) {
      IComUmbracast* shadower = factory();
      if (shadower == nullptr) return false;
      CShadowJob job(shadower, object, size, size, *shadow.settings);
      const Timing ms = MsPerCall(size, [&job] { job.Render(); });
      const CIntPair shadowSize = job.GetShadowWidHei();
      const std::size_t shadowPixels =
          static_cast<std::size_t>(shadowSize.x) * static_cast<std::size_t>(shadowSize.y);
      const Timing floorMs = TimeBandwidthFloor(size, object, shadowPixels);
      std::printf("SCALE %s %d %s %.4f %.4f %d %d %.4f %.4f\n", shadow.name, size, label, ms.median, floorMs.median,
                  shadowSize.x, shadowSize.y, ms.best, floorMs.best);
      // The other settings: blur one less, which changes every row kernel
      // of the floor shadow and (for this figure) not its rectangle, so
      // that the sheet the object keeps stays the same size.
      ShadowSettings other = *shadow.settings;
      other.blur -= 1;
      const Timing cold = MsPerFirstCall(size, job, *shadow.settings, other);
      std::printf("COLD %s %d %s %.4f %.4f\n", shadow.name, size, label, cold.median, cold.best);
      std::fflush(stdout);
    }
  }
  return true;
}
