#include "support/journal_log.h"

namespace win16::journal {
namespace {
std::vector<std::string> &lines() {
    static std::vector<std::string> kept;
    return kept;
}
void keep(std::string line) {
    lines().push_back(std::move(line));
}
} // namespace

void enable(bool on) {
    setSink(on ? keep : nullptr);
}

const std::vector<std::string> &entries() {
    return lines();
}

void clear() {
    lines().clear();
}

} // namespace win16::journal
