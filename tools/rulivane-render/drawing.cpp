#include "tools/rulivane-render/drawing.h"

#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/recording_dc.h"

#include <memory>

namespace render {

namespace {

// Where each family of a grid lives in the record.
struct RecordFamily {
    int16_t *linear, *logarithmic;
    WORD *majors, *minors, *cycles, *divisions;
};
const RecordFamily kX{&Xlin, &Xlog, &X_Major, &X_Minor, &X_Cycles, &X_CycleDivisions};
const RecordFamily kY{&Ylin, &Ylog, &Y_Major, &Y_Minor, &Y_Cycles, &Y_CycleDivisions};
const RecordFamily kCircles{&Mlin, &Mlog, &M_Major, &M_Minor, &M_Cycles, &M_CycleDivisions};
const RecordFamily kRadials{&Rlin, &Rlog, &R_Major, &R_Minor, &R_Cycles, &R_CycleDivisions};

paper::Family familyOf(const RecordFamily &r) {
    return {*r.linear != 0, *r.majors, *r.minors, *r.cycles, *r.divisions};
}

void setFamily(const RecordFamily &r, const paper::Family &f) {
    *r.linear = f.linear;
    *r.logarithmic = !f.linear;
    *r.majors = f.majors;
    *r.minors = f.minors;
    *r.cycles = f.cycles;
    *r.divisions = f.divisions;
}

} // namespace

paper::Grid recordGrid() {
    if (LinLog) return {false, familyOf(kX), familyOf(kY)};
    return {true, familyOf(kCircles), familyOf(kRadials)};
}

void setRecord(const paper::Grid &grid) {
    LinLog = !grid.polar;
    Polar = grid.polar;
    setFamily(grid.polar ? kCircles : kX, grid.across);
    setFamily(grid.polar ? kRadials : kY, grid.down);
}

std::vector<paper::GridStroke> drawnStrokes(const paper::Grid &grid, int width, int height) {
    setRecord(grid);
    auto dc = std::make_unique<win16::gdi::RecordingDc>(width, height, 300);
    const win16::gdi::RecordingDc *recording = dc.get();
    HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
    DrawGraph(hdc, static_cast<int16_t>(width), static_cast<int16_t>(height));
    const auto done = win16::gdi::removeDeviceContext(hdc);
    std::vector<paper::GridStroke> strokes;
    const win16::gdi::StrokeList &list = recording->strokes();
    for (const auto &s : list.visible()) {
        const win16::gdi::GdiObject &style = list.style(s.pen);
        if (style.isNull()) continue;
        strokes.push_back({s.a, s.b, s.c, s.d, s.ellipse, style.width >= 2});
    }
    return strokes;
}

const std::vector<paper::Kind> &kinds() {
    static const std::vector<paper::Kind> list = [] {
        std::vector<paper::Kind> all = paper::kinds(drawnStrokes);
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
