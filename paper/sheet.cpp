#include "paper/sheet.h"

#include <algorithm>

namespace paper {

const char *levelName(Level level) {
    return level == Level::Major ? "major" : "minor";
}

std::size_t Sheet::penIndex(const Pen &pen) {
    auto found = std::find(pens.begin(), pens.end(), pen);
    if (found != pens.end()) return static_cast<std::size_t>(found - pens.begin());
    pens.push_back(pen);
    return pens.size() - 1;
}

} // namespace paper
