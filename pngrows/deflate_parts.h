// One zlib stream of many lines, deflated in parts on every processor, as
// parallel gzip does: each part's raw deflate ends on a byte (a sync flush)
// so that the parts join end to end, and the stream's Adler-32 is joined
// from the parts' own. The parts are taken in turn by whichever thread is
// free, the calling one first, so a helper that starts late costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pngrows {

// Writes line `index` (size bytes) into `line`, or says false where there
// is no such line; called from several threads at once, each line once.
using LineAt = std::function<bool(int index, std::uint8_t *line)>;

// Appends the zlib stream of `count` lines of `size` bytes each to out,
// their runs found (zlib's run strategy); false, out partly written, when
// a line is missing or memory runs out.
bool deflateLines(int count, std::size_t size, const LineAt &lineAt, std::string &out);

} // namespace pngrows
