// The calibration store read whole and one queue found in it, for stores of
// 1,000 to 60,000 queues (the largest under the store's 1 MB): read in one
// pass into a map by queue, the time per queue (per_queue) stays near a
// microsecond, where a read that looked each queue up among those before
// it grew with their square (4 s for 67,407 queues).
#include "tools/rulivane-render/calibration_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void StoreRead(benchmark::State &state) {
    const long queues = state.range(0);
    char folder[] = "/tmp/rulivane-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = std::string(folder) + "/calibration";
    {
        std::ofstream file(path);
        for (long i = 0; i < queues; ++i)
            file << "q" << i << " 99.5 101\n";
    }
    const std::string last = "q" + std::to_string(queues - 1);
    for (auto _ : state) {
        const calibration::Read read = calibration::read(path);
        benchmark::DoNotOptimize(read.corrections.find(last));
        if (!read.problem.empty()) state.SkipWithError(read.problem.c_str());
    }
    state.counters["per_queue"] = benchmark::Counter(static_cast<double>(queues),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    ::unlink(path.c_str());
    ::rmdir(folder);
}
BENCHMARK(StoreRead)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace
