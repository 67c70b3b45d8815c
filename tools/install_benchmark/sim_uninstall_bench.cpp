// The uninstaller's plan over large logs: ReadUninstallPlan and
// RemovePlannedActions (with the progress step the window gets) on the
// simulated machine, for logs of valid lines that name files no longer
// there, from 0.5 MB to 50 MB. The time per line must not grow with the
// log: compare per_line across the sizes (run.sh prints the ratio).
#include <benchmark/benchmark.h>

#include <string>

#include "installer/uninstaller/remove_planned.h"
#include "installer/uninstaller/uninstall_plan.h"
#include "platform/sim/sim_machine.h"

namespace {

const char kFolder[] = "C:\\Program Files\\Nimbra\\Pagemint";

// A log of about megabytes/10 MB: one section per 1000 lines, each line a
// file in one of 100 folders of the target, none of them there.
std::string LargeLog(double megabytes, int* lines) {
  std::string log;
  *lines = 0;
  const std::size_t size = static_cast<std::size_t>(megabytes * 1024 * 1024);
  while (log.size() < size) {
    if (*lines % 1000 == 0) log += "<UnInstall Infomation>\r\n";
    log += "1 " + std::string(kFolder) + "\\Folder " + std::to_string(*lines % 100) + "\\File " +
           std::to_string(*lines) + ".htm\r\n";
    ++*lines;
  }
  return log;
}

int g_steps = 0;
void CountStep(void*, int, int, const char*) { ++g_steps; }

void BM_UninstallPlanOfLargeLog(benchmark::State& state) {
  const double megabytes = static_cast<double>(state.range(0)) / 10.0;
  int lines = 0;
  const std::string log = LargeLog(megabytes, &lines);
  platform::sim::CSimMachine machine;
  machine.files.MakeFolders(kFolder);
  for (auto _ : state) {
    state.PauseTiming();
    machine.files.PutFile(std::string(kFolder) + "\\PM.UNI", log);
    state.ResumeTiming();
    UninstallPlan plan;
    if (ReadUninstallPlan(kFolder, &plan) != 1) state.SkipWithError("the log was not read");
    UninstallTally tally;
    RemovePlannedActions(&plan, "C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe", kFolder,
                         &tally, CountStep, nullptr);
    if (tally.missing != lines) state.SkipWithError("not every line was planned");
    FreeUninstallPlan(&plan);
  }
  state.counters["lines"] = lines;
  state.counters["per_line"] = benchmark::Counter(
      lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Tenths of a megabyte: 0.5, 5 and 50 MB.
BENCHMARK(BM_UninstallPlanOfLargeLog)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
