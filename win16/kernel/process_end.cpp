/*
 * Keeps teardown steps without duplicates and runs them last-added first.
 */
#include "win16/kernel/process_end.h"

#include <algorithm>
#include <vector>

namespace win16::kernel {
namespace {
std::vector<void (*)()> &steps() {
    static std::vector<void (*)()> all;
    return all;
}
} // namespace

void atProcessEnd(void (*step)()) {
    if (std::find(steps().begin(), steps().end(), step) == steps().end()) steps().push_back(step);
}

void endProcess() {
    while (!steps().empty()) {
        // Each step is popped before it runs, so a step added while others run still runs in this
        // loop.
        void (*step)() = steps().back();
        steps().pop_back();
        step();
    }
}

} // namespace win16::kernel
