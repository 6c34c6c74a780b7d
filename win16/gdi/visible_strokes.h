// The strokes of a page that can be seen, for the contexts that keep a page
// before they draw it: of strokes that share a place (and whatever else the
// key holds, such as the colour) only the widest is kept, at its first
// drawing at that width. With nothing filled over them, the others change
// nothing on the page.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace win16::gdi {

// The place of a line, the same whichever way it was drawn, or of an
// ellipse's box.
inline std::tuple<bool, int, int, int, int> strokePlace(bool ellipse, int a, int b, int c, int d) {
    if (!ellipse && std::tie(c, d) < std::tie(a, b)) return {ellipse, c, d, a, b};
    return {ellipse, a, b, c, d};
}

template <class Stroke, class KeyOf, class WidthOf>
std::vector<Stroke> visibleStrokes(const std::vector<Stroke> &strokes, KeyOf keyOf,
                                   WidthOf widthOf) {
    using Key = decltype(keyOf(strokes.front()));
    std::map<Key, int> widest;
    for (const Stroke &s : strokes) {
        auto [it, added] = widest.try_emplace(keyOf(s), widthOf(s));
        if (!added) it->second = std::max(it->second, widthOf(s));
    }
    std::vector<Stroke> out;
    for (const Stroke &s : strokes) {
        auto it = widest.find(keyOf(s));
        if (it != widest.end() && it->second == widthOf(s)) {
            out.push_back(s);
            widest.erase(it);
        }
    }
    return out;
}

} // namespace win16::gdi
