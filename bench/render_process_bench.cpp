// Whole-process timings of the renderer: each kind's A4 PDF against the
// default lin-log A4 PDF, and each kind's A4 600 dpi PNG against the
// default lin-log PNG at 600 dpi. Each iteration runs the kind's command and
// the reference command one after the other, so that the ratio
// (x_reference) compares runs made under the same load of the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds the renderer takes with these arguments, output to the null device.
double Run(const std::vector<std::string> &args) {
    std::vector<std::string> all{RULIVANE_RENDER};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"-o", "/dev/null"});
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void WholeProcess(benchmark::State &state, std::vector<std::string> kind,
                  std::vector<std::string> reference) {
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        const double a = Run(kind), b = Run(reference);
        if (a < 0 || b < 0) {
            state.SkipWithError("the renderer failed");
            return;
        }
        mine += a;
        theirs += b;
        state.SetIterationTime(a);
    }
    state.counters["x_reference"] = mine / theirs;
}

const std::vector<std::string> kPdf{"--paper", "A4", "--format", "pdf"};
const std::vector<std::string> kPng{"--paper", "A4", "--dpi", "600", "--format", "png"};

// Each kind by a name, and its words on the command line.
struct Kind {
    const char *name;
    std::vector<std::string> words;
};
const Kind kKinds[] = {
    {"dot", {"dot"}},
    {"isometric", {"isometric"}},
    {"hex", {"hex"}},
    {"lined", {"lined"}},
    {"staff", {"staff"}},
    {"linlog", {"linlog"}},
    {"polar", {"polar"}},
    {"smith", {"smith"}},
    {"smith-admittance-labels", {"smith", "--admittance", "--labels"}},
    {"probability-log-labels", {"probability", "--x", "log", "--labels"}},
    {"weibull-labels", {"weibull", "--labels"}},
    {"ternary-labels", {"ternary", "--labels"}},
    {"linlog-reciprocal-labels", {"linlog", "--x", "reciprocal", "--y", "log", "--labels"}},
};

void Register() {
    for (const Kind &kind : kKinds)
        for (const auto *format : {&kPdf, &kPng}) {
            std::vector<std::string> args = kind.words;
            args.insert(args.end(), format->begin(), format->end());
            const std::string name = std::string("WholeProcess/") + kind.name +
                                     (format == &kPdf ? "/A4-pdf" : "/A4-600dpi-png");
            benchmark::RegisterBenchmark(name.c_str(), WholeProcess, args, *format)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2);
        }
}

const int kRegistered = (Register(), 0);

} // namespace
