// The window's own papers handed to the paper engine.
#include "drawn.h"

#include "draw.h"
#include "global.h"

#include "win16/gdi/recording_dc.h"

#include <memory>

// Where each family of a grid lives in the record.
struct RECORDFAMILY {
    // Pointers into the settings record. Both flags of a family are kept, and SetFamily always
    // writes them as each other's opposite.
    int16_t *Linear, *Logarithmic;
    WORD *Majors, *Minors, *Cycles, *Divisions;
};
static const RECORDFAMILY XFamily{&Xlin, &Xlog, &X_Major, &X_Minor, &X_Cycles, &X_CycleDivisions};
static const RECORDFAMILY YFamily{&Ylin, &Ylog, &Y_Major, &Y_Minor, &Y_Cycles, &Y_CycleDivisions};
static const RECORDFAMILY Circles{&Mlin, &Mlog, &M_Major, &M_Minor, &M_Cycles, &M_CycleDivisions};
static const RECORDFAMILY Radials{&Rlin, &Rlog, &R_Major, &R_Minor, &R_Cycles, &R_CycleDivisions};

// Only the Linear flag decides the scale: any non-zero value means linear, and Logarithmic is not
// read.
static paper::Family FamilyOf(const RECORDFAMILY &r) {
    return {*r.Linear != 0, *r.Majors, *r.Minors, *r.Cycles, *r.Divisions};
}

// Writes both flags so they stay opposite. For example, a linear family sets Xlin to 1 and Xlog to
// 0.
static void SetFamily(const RECORDFAMILY &r, const paper::Family &f) {
    *r.Linear = f.linear;
    *r.Logarithmic = !f.linear;
    *r.Majors = f.majors;
    *r.Minors = f.minors;
    *r.Cycles = f.cycles;
    *r.Divisions = f.divisions;
}

// Only LinLog picks the kind; Polar is not read. Non-zero gives X across and Y down. Zero gives
// polar, with the M family across and the R family down.
paper::Grid RecordGrid(void) {
    if (LinLog) return {false, FamilyOf(XFamily), FamilyOf(YFamily)};
    return {true, FamilyOf(Circles), FamilyOf(Radials)};
}

// Only the chosen kind's families are written. The counts of the other kind stay as they were.
void SetRecord(const paper::Grid &grid) {
    LinLog = !grid.polar;
    Polar = grid.polar;
    SetFamily(grid.polar ? Circles : XFamily, grid.across);
    SetFamily(grid.polar ? Radials : YFamily, grid.down);
}

std::vector<paper::GridStroke> DrawnStrokes(const paper::Grid &grid, int width, int height) {
    // DrawGraph rules the record: the grid is put there for it, and what
    // the window shows is put back.
    const paper::Grid kept = RecordGrid();
    SetRecord(grid);
    auto dc = std::make_unique<win16::gdi::RecordingDc>(width, height, 300);
    // The raw pointer is taken before ownership moves into the device table. What
    // removeDeviceContext hands back stays in done, in scope while the strokes are read from
    // recording.
    const win16::gdi::RecordingDc *recording = dc.get();
    HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
    DrawGraph(hdc, (int16_t)width, (int16_t)height);
    const auto done = win16::gdi::removeDeviceContext(hdc);
    // The record is put back before the strokes are read, because they no longer need it.
    SetRecord(kept);
    std::vector<paper::GridStroke> strokes;
    const win16::gdi::StrokeList &list = recording->strokes();
    for (const auto &s : list.visible()) {
        const win16::gdi::GdiObject &style = list.style(s.pen);
        // Strokes drawn with a null pen leave no mark and are dropped. A pen two or more units
        // wide sets the stroke's last flag.
        if (style.isNull()) continue;
        strokes.push_back({s.a, s.b, s.c, s.d, s.ellipse, style.width >= 2});
    }
    return strokes;
}

// Returns the first kind that has a drawn part whose default grid matches LinLog. Kinds without
// one are skipped.
const paper::Kind *RecordKind(const std::vector<paper::Kind> &kinds) {
    const bool polar = !LinLog;
    for (const paper::Kind &k : kinds)
        if (k.drawn && k.drawn->defaults.polar == polar) return &k;
    return nullptr;
}

void SetRecordValues(const paper::Kind &kind, paper::Values &values) {
    paper::setGrid(*kind.drawn, values, RecordGrid());
}
