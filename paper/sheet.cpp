/*
 * Builds sheets and documents: each distinct pen is stored once and shapes hold its index, adding
 * stops at kMostShapes, and a document lists its pages as sheet indexes so that repeated pages
 * share a sheet.
 */
#include "paper/sheet.h"

#include <algorithm>

namespace paper {

const char *levelName(Level level) {
    return level == Level::Major ? "major" : "minor";
}

// Equal pens, dash pattern included, share one index; a new pen is appended, so earlier indexes
// stay valid.
std::size_t Sheet::penIndex(const Pen &pen) {
    auto found = std::find(pens.begin(), pens.end(), pen);
    if (found != pens.end()) return static_cast<std::size_t>(found - pens.begin());
    pens.push_back(pen);
    return pens.size() - 1;
}

void Sheet::add(Geometry geometry, const Pen &pen) {
    if (shapes.size() >= kMostShapes)
        throw Error("the paper would have more than a million lines and dots: take a larger "
                    "pitch, fewer lines or a smaller sheet");
    shapes.push_back({std::move(geometry), penIndex(pen)});
}

Document::Document(std::initializer_list<Sheet> each) : sheets(each) {
    for (std::size_t i = 0; i < sheets.size(); ++i)
        pages.push_back(i);
}

Document Document::repeated(Sheet sheet, std::size_t count) {
    Document document;
    document.sheets.push_back(std::move(sheet));
    document.pages.assign(count, 0);
    return document;
}

} // namespace paper
