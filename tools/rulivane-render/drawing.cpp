/*
 * Builds the renderer's list of kinds once: the engine's kinds ruled by DrawnStrokes, then the
 * calibration kind, so calibrationSheet() is always the last entry.
 */
#include "tools/rulivane-render/drawing.h"

#include "src/drawn.h"

namespace render {

const std::vector<paper::Kind> &kinds() {
    static const std::vector<paper::Kind> list = [] {
        std::vector<paper::Kind> all = paper::kinds(DrawnStrokes);
        all.push_back(paper::calibrationKind());
        return all;
    }();
    return list;
}

const paper::Kind &calibrationSheet() {
    return kinds().back();
}

const paper::Kind *kindNamed(const std::string &word) {
    return paper::findKind(kinds(), word);
}

} // namespace render
