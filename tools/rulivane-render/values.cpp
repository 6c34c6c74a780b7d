/*
 * Fits paper's length and colour parsers to the renderer: lengths come back in points, and colours
 * are packed as a COLORREF with red in the low byte, then green, then blue.
 */
#include "tools/rulivane-render/values.h"

#include "paper/units.h"

std::optional<double> parseLength(std::string_view text) {
    const auto length = paper::parseLength(text);
    return length ? std::optional<double>(length->points()) : std::nullopt;
}

std::optional<COLORREF> parseColor(std::string_view text) {
    const auto c = paper::parseColor(text);
    if (!c) return std::nullopt;
    return static_cast<COLORREF>(c->r | c->g << 8 | c->b << 16);
}
