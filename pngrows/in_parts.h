// Work cut into parts and done on every processor: the parts are taken in
// turn by whichever thread is free, the calling one first, so a helper that
// starts late costs nothing. Both the rows of a picture (ruled or deflated)
// and anything else cut into independent parts go this way.
#pragma once

#include <cstddef>
#include <functional>

namespace pngrows {

// What one thread does with each part it takes: true when done.
using PartWork = std::function<bool(std::size_t part)>;

// Does parts 0 .. count - 1, each thread with the work `start` makes for it
// (so that a thread keeps what it needs from part to part); false, and no
// further part taken, once a part fails, a thread's work throws or memory
// runs out.
bool inParts(std::size_t count, const std::function<PartWork()> &start);

} // namespace pngrows
