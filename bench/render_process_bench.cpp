// Whole-process timings of the renderer: each kind's A4 PDF against the
// default lin-log A4 PDF, each kind's A4 600 dpi PNG against the default
// lin-log PNG at 600 dpi, and dense lattices (1 mm dot, hex and isometric
// paper) as PDF and SVG against the default paper in the same format. Each
// iteration runs the kind's command and the reference command one after
// the other, so that the ratio (x_reference) compares runs made under the
// same load of the machine. The counters say too how large the kind's file
// is (bytes) and how much memory its process took at most (peak_MB).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Ran {
    double seconds = -1; // -1: the renderer failed
    double bytes = 0, peakMegabytes = 0;
};

// The renderer run with these arguments, its output to a file of its own.
Ran Run(const std::vector<std::string> &args) {
    static const std::string output =
        (std::filesystem::temp_directory_path() / "rulivane-bench-output").string();
    std::vector<std::string> all{RULIVANE_RENDER};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"-o", output});
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Ran ran;
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return ran;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return ran;
    std::error_code error;
    ran.seconds = seconds;
    ran.bytes = static_cast<double>(std::filesystem::file_size(output, error));
    ran.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
    std::filesystem::remove(output, error);
    return ran;
}

void WholeProcess(benchmark::State &state, std::vector<std::string> kind,
                  std::vector<std::string> reference) {
    double mine = 0, theirs = 0;
    Ran last;
    for (auto _ : state) {
        const Ran a = Run(kind), b = Run(reference);
        if (a.seconds < 0 || b.seconds < 0) {
            state.SkipWithError("the renderer failed");
            return;
        }
        mine += a.seconds;
        theirs += b.seconds;
        last = a;
        state.SetIterationTime(a.seconds);
    }
    state.counters["x_reference"] = mine / theirs;
    state.counters["bytes"] = last.bytes;
    state.counters["peak_MB"] = last.peakMegabytes;
}

const std::vector<std::string> kPdf{"--paper", "A4", "--format", "pdf"};
const std::vector<std::string> kSvg{"--paper", "A4", "--format", "svg"};
const std::vector<std::string> kPng{"--paper", "A4", "--dpi", "600", "--format", "png"};

// Each kind by a name, its words on the command line, and the formats it
// is timed in.
struct Kind {
    const char *name;
    std::vector<std::string> words;
    std::vector<const std::vector<std::string> *> formats = {&kPdf, &kPng};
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
    // Dense lattices, written once and placed many times.
    {"dot-1mm", {"dot", "--pitch", "1mm"}, {&kPdf, &kSvg}},
    {"hex-1mm", {"hex", "--pitch", "1mm"}, {&kPdf, &kSvg}},
    {"isometric-1mm", {"isometric", "--pitch", "1mm"}, {&kPdf, &kSvg}},
};

void Register() {
    for (const Kind &kind : kKinds)
        for (const auto *format : kind.formats) {
            std::vector<std::string> args = kind.words;
            args.insert(args.end(), format->begin(), format->end());
            const std::string name = std::string("WholeProcess/") + kind.name +
                                     (format == &kPdf   ? "/A4-pdf"
                                      : format == &kSvg ? "/A4-svg"
                                                        : "/A4-600dpi-png");
            benchmark::RegisterBenchmark(name.c_str(), WholeProcess, args, *format)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2);
        }
}

const int kRegistered = (Register(), 0);

} // namespace
