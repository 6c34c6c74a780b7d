// The watch points as the shipped program has them: nothing happens.
#include "win16/gdi/watch_points.h"

namespace win16::gdi {

[[gnu::weak]] void printerChunkDrawn(std::size_t, std::size_t) {}

} // namespace win16::gdi
