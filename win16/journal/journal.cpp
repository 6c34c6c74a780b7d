#include "win16/journal/journal.h"

namespace win16::journal {
namespace {
Sink &sink() {
    static Sink current = nullptr;
    return current;
}
} // namespace

void setSink(Sink s) {
    sink() = s;
}

bool enabled() {
    return sink() != nullptr;
}

void record(std::string line) {
    if (Sink s = sink()) s(std::move(line));
}

} // namespace win16::journal
