/*
 * Recorded lines are kept in one function-local static, created on first use. record drops lines
 * while recording is off, and clear empties the list without switching recording off.
 */
#include "win16/journal.h"

namespace win16::journal {
namespace {
struct Journal {
    bool on = false;
    std::vector<std::string> lines;
};
Journal &journal()
{
    static Journal j;
    return j;
}
} // namespace

void enable(bool on) { journal().on = on; }
bool enabled() { return journal().on; }
void record(std::string line)
{
    if (journal().on) journal().lines.push_back(std::move(line));
}
const std::vector<std::string> &entries() { return journal().lines; }
void clear() { journal().lines.clear(); }

} // namespace win16::journal
