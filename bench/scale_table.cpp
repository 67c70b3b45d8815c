#include "bench/scale_table.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench_object.h"
#include "bench/shadow_job.h"
#include "shadow/component/comumbracast.h"

namespace {

using Clock = std::chrono::steady_clock;

const int SCALE_SIZES[] = {256, 1024, 2048, 4096};
// Samples per measurement; each sample repeats the work until it covers
// about as many pixels as one 1024^2 rendering, so that small objects are
// timed over more than a timer tick.
const int SCALE_SAMPLES = 15;
const double SCALE_SAMPLE_PIXELS = 1024.0 * 1024.0;

struct Timing {
  double median;
  double best;
};

Timing Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return Timing{samples[samples.size() / 2], samples.front()};
}

int RepeatsFor(int size) {
  return std::max(1, static_cast<int>(SCALE_SAMPLE_PIXELS / (static_cast<double>(size) * size)));
}

// One sample of work: the mean time of repeats calls after one untimed
// call, which brings the job's memory back into the caches as the calls
// before it had left them.
template <typename Work>
double SampleMs(int repeats, Work&& work) {
  work();
  const Clock::time_point start = Clock::now();
  for (int r = 0; r < repeats; ++r) work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

// One sample of a rendering with the job's settings that follows, on the
// same shadower, a rendering with other ones (untimed): what a first
// rendering of new parameters costs, with nothing the shadower keeps from
// the last call (the floor's row kernels) fitting it.
double SampleFirstCallMs(int repeats, CShadowJob& job, const ShadowSettings& settings, const ShadowSettings& other) {
  double ms = 0.0;
  for (int r = 0; r < repeats; ++r) {
    job.Apply(other);
    job.Render();
    job.Apply(settings);
    const Clock::time_point start = Clock::now();
    job.Render();
    ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  return ms / repeats;
}

// The bandwidth floor's memory for one object size: the object's words
// and a pixmap as large as the largest shadow of that size.
struct FloorBuffers {
  std::vector<std::uint32_t> in;
  std::vector<std::uint32_t> out;
};

// Where the floor loop leaves a word, so that its stores are not dropped.
volatile std::uint32_t g_floorSink = 0;

// Reads every word of the object once and writes every word of a pixmap of
// the shadow's size once, at the speed of plain loops over memory.
void RunBandwidthFloor(FloorBuffers& buffers, std::size_t shadowPixels) {
  std::uint32_t seen = 0;
  for (std::size_t i = 0; i < buffers.in.size(); ++i) seen |= buffers.in[i];
  std::uint32_t* destination = buffers.out.data();
  const std::uint32_t word = seen & 0xFF000000u;
  for (std::size_t i = 0; i < shadowPixels; ++i) destination[i] = word;
  g_floorSink = destination[shadowPixels / 2];
}

// One shadow at one size: its job, the settings for its cold renderings,
// and the samples taken so far.
struct ScaleMeasurement {
  const char* name;
  int size;
  const ShadowSettings* settings;
  ShadowSettings other;
  std::unique_ptr<CShadowJob> job;
  std::size_t shadowPixels;
  FloorBuffers* floorBuffers;  // those of its size
  std::vector<double> render, floorLoop, cold;
};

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

  // Every job is made first and the samples are taken round the sizes in
  // turn, so that a spell of other work on the machine slows a sample of
  // each size alike instead of all the samples of one size: the table
  // compares the sizes, and they are measured side by side.
  std::vector<ScaleMeasurement> measurements;
  std::vector<FloorBuffers> floorBuffers(sizeof(SCALE_SIZES) / sizeof(SCALE_SIZES[0]));
  for (std::size_t i = 0; i < floorBuffers.size(); ++i) {
    const int size = SCALE_SIZES[i];
    const std::vector<unsigned char> object = MakeBenchObject(size);
    FloorBuffers& buffers = floorBuffers[i];
    buffers.in.resize(object.size() / 4);
    for (std::size_t k = 0; k < buffers.in.size(); ++k)
      buffers.in[k] = static_cast<std::uint32_t>(object[k * 4 + 3]) << 24;
    for (const auto& shadow : shadows) {
      IComUmbracast* shadower = factory();
      if (shadower == nullptr) return false;
      ScaleMeasurement m;
      m.name = shadow.name;
      m.size = size;
      m.settings = shadow.settings;
      // The other settings: blur one less, which changes every row kernel
      // of the floor shadow and (for this figure) not its rectangle, so
      // that the sheet the object keeps stays the same size.
      m.other = *shadow.settings;
      m.other.blur -= 1;
      m.job.reset(new CShadowJob(shadower, object, size, size, *shadow.settings));
      const CIntPair shadowSize = m.job->GetShadowWidHei();
      m.shadowPixels = static_cast<std::size_t>(shadowSize.x) * static_cast<std::size_t>(shadowSize.y);
      m.floorBuffers = &buffers;  // floorBuffers is sized once, above
      if (buffers.out.size() < m.shadowPixels) buffers.out.assign(m.shadowPixels, 0);
      measurements.push_back(std::move(m));
    }
  }
  for (int sample = 0; sample < SCALE_SAMPLES; ++sample) {
    for (ScaleMeasurement& m : measurements) {
      const int repeats = RepeatsFor(m.size);
      m.render.push_back(SampleMs(repeats, [&m] { m.job->Render(); }));
      m.floorLoop.push_back(SampleMs(repeats, [&m] { RunBandwidthFloor(*m.floorBuffers, m.shadowPixels); }));
      // Leaves the job with its own settings again.
      m.cold.push_back(SampleFirstCallMs(repeats, *m.job, *m.settings, m.other));
    }
  }
  for (const ScaleMeasurement& m : measurements) {
    const Timing ms = Summarise(m.render);
    const Timing floorMs = Summarise(m.floorLoop);
    const Timing cold = Summarise(m.cold);
    const CIntPair shadowSize = m.job->GetShadowWidHei();
    std::printf("SCALE %s %d %s %.4f %.4f %d %d %.4f %.4f\n", m.name, m.size, label, ms.median, floorMs.median,
                shadowSize.x, shadowSize.y, ms.best, floorMs.best);
    std::printf("COLD %s %d %s %.4f %.4f\n", m.name, m.size, label, cold.median, cold.best);
  }
  std::fflush(stdout);
  return true;
}
