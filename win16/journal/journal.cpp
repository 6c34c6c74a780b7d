// The journal as the shipped program has it: nothing is kept.
#include "win16/journal/journal.h"

namespace win16::journal {

[[gnu::weak]] bool enabled() {
    return false;
}

[[gnu::weak]] void record(std::string) {}

} // namespace win16::journal
