// The one way through for every kind and both spellings: the paper made
// on its sheet, then printed, tiled or written in its format; the window's
// pixels and DrawGraph's trace through the platform layer's drawing.
#pragma once

#include "tools/rulivane-render/request.h"

namespace render {

// Makes the request's paper and sends it where it goes. Fails with one line.
void render(const Request &request);

} // namespace render
