// The engine's own cost of the product's full install: RunInstall over the
// whole generated manifest on the simulated machine, from the progress
// page's opening to its end, a fresh machine for every iteration (so every
// run is a first install: folders made, files, DLLs and fonts copied, the
// DLLs registered, shortcuts, uninstall log, "InstallDir").
#include <benchmark/benchmark.h>

#include <memory>

#include "installer/engine/install_manifest.h"
#include "tools/install_benchmark/sim_product_machine.h"

namespace {

void BM_FullInstallOnSimMachine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto machine = std::make_unique<CSimProductMachine>(InstallManifest, ManifestCount);
    state.ResumeTiming();
    const int result = machine->RunInstallOnPage();
    state.PauseTiming();
    if (result != 1) state.SkipWithError("the install did not complete");
    machine.reset();
    state.ResumeTiming();
  }
  // Time per manifest entry: the inverse of the entries-per-second rate.
  state.counters["entries"] = ManifestCount;
  state.counters["per_entry"] = benchmark::Counter(
      ManifestCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The install runs on the page's worker thread: wall-clock time is its cost.
BENCHMARK(BM_FullInstallOnSimMachine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
