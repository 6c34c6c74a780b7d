#include "support/journal_log.h"

namespace win16::journal {
namespace {
std::vector<std::string> &lines() {
    static std::vector<std::string> kept;
    return kept;
}
bool &keeping() {
    static bool on = false;
    return on;
}
} // namespace

void enable(bool on) {
    keeping() = on;
}

// The journal's two calls, in place of the layer's empty ones.
bool enabled() {
    return keeping();
}

void record(std::string line) {
    if (keeping()) lines().push_back(std::move(line));
}

const std::vector<std::string> &entries() {
    return lines();
}

void clear() {
    lines().clear();
}

} // namespace win16::journal
