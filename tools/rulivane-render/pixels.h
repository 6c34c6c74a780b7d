// The program's own papers in device pixels, ruled as the window rules
// them: --size WxH (the window's client area) in any format, and the trace
// of DrawGraph's calls. Pictures are ruled by the platform layer's GDI, the
// very pixels the window shows; pages and listings go through the engine's
// writers from what DrawGraph drew.
#pragma once

#include "tools/rulivane-render/request.h"

#include <string>

namespace render {

// Whether a request is one for pixels: --size, or --format trace.
bool wantsPixels(const Request &request, const std::string &format);

// The file of `format` for a request of a drawn kind; fails with one line.
std::string pixels(const Request &request, const std::string &format);

} // namespace render
