/*
 * Sizes the area DrawGraph rules so that cells or cycles come out at given lengths. vectorUnit
 * picks a device unit for a vector page. layOut counts how many whole units fit inside the
 * margins, rewrites the global settings' counts (majors or cycles on each axis, or on the radius
 * of polar paper) so that whole divisions fill that room, and centres the area on the page.
 * Problems come back as a one-line error in the Sheet.
 */
#include "tools/rulivane-render/sheet.h"

#include "src/global.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Whether the current paper has a family that a cell, or a cycle, sizes.
bool linearFamily() {
    // Polar paper is decided by Mlin alone; lin-log paper with one linear and one log axis belongs
    // to both families.
    return LinLog ? Xlin || Ylin : Mlin != 0;
}
bool logFamily() {
    return LinLog ? !Xlin || !Ylin : !Mlin;
}

std::string millimetres(double points) {
    char text[32];
    // 72 points make an inch of 25.4 mm, so 72 points prints as 25.4 mm.
    std::snprintf(text, sizeof text, "%.4g mm", points * 25.4 / 72);
    return text;
}

// One axis of lin-log paper: its count fitted to `room` units, its extent
// returned, or -1 when not even one division fits.
long fitAxis(int16_t linear, WORD &majors, WORD minors, WORD &cycles, WORD divisions, long room,
             long cell, long cycle) {
    // A linear axis fits whole majors of minors cells: room 1000, 10 minors and a cell of 12 units
    // give 8 majors and an extent of 960. A log axis fits whole cycles; an axis sized by neither
    // keeps its counts and takes all the room.
    if (linear && cell && minors) {
        const long fit = room / (minors * cell);
        if (fit < 1) return -1;
        majors = static_cast<WORD>(fit);
        return fit * minors * cell;
    }
    if (!linear && cycle && divisions >= 2) {
        const long fit = room / cycle;
        if (fit < 1) return -1;
        cycles = static_cast<WORD>(fit);
        return fit * cycle;
    }
    return room;
}

} // namespace

Sheet vectorUnit(const SheetLengths &lengths, double pageWidth, double pageHeight) {
    Sheet sheet;
    // At most 32000 units across the longer side keeps every coordinate below 32767, the largest
    // signed 16-bit value.
    sheet.unit = std::max(pageWidth, pageHeight) / 32000;
    const bool byCell = lengths.cell && linearFamily();
    const std::optional<double> exact = byCell                         ? lengths.cell
                                        : lengths.cycle && logFamily() ? lengths.cycle
                                                                       : std::nullopt;
    if (!exact) return sheet;
    // The unit grows so that the exact length is a whole number of units: a 792-point page gives
    // 0.02475, a 14.17-point cell is floor(572.5) = 572 units, so the unit becomes 14.17/572 and
    // the page stays within 32000 units.
    const double whole = std::floor(*exact / sheet.unit);
    if (whole < 1)
        sheet.error = std::string(byCell ? "--cell" : "--cycle") + " wants a length of at least " +
                      millimetres(sheet.unit);
    else
        sheet.unit = *exact / whole;
    return sheet;
}

double marginOf(const SheetLengths &lengths) {
    // 10 mm is 72/25.4*10, about 28.35 points.
    return lengths.margin ? *lengths.margin : lengths.cell || lengths.cycle ? 72 / 25.4 * 10 : 0;
}

Sheet layOut(const SheetLengths &lengths, Sheet sheet, double pageWidth, double pageHeight,
             bool wholeUnits) {
    const double u = sheet.unit;
    const double margin = marginOf(lengths);
    // The 1e-6 keeps a room that fits exactly from losing a unit to rounding error.
    const long roomX = std::lround(std::floor((pageWidth - 2 * margin) / u + 1e-6));
    const long roomY = std::lround(std::floor((pageHeight - 2 * margin) / u + 1e-6));
    if (roomX < 1 || roomY < 1) {
        sheet.error =
            "--margin wants a length that leaves room on the sheet, not " + millimetres(margin);
        return sheet;
    }
    // Lengths round to whole units, so one under half a unit rounds to 0 and is refused below.
    const long cell = lengths.cell ? std::lround(*lengths.cell / u) : 0;
    const long cycle = lengths.cycle ? std::lround(*lengths.cycle / u) : 0;
    if ((lengths.cell && cell < 1) || (lengths.cycle && cycle < 1)) {
        sheet.error = std::string(lengths.cell && cell < 1 ? "--cell" : "--cycle") +
                      " wants a length of at least " + millimetres(u / 2);
        return sheet;
    }
    long width, height;
    if (LinLog) {
        width = fitAxis(Xlin, X_Major, X_Minor, X_Cycles, X_CycleDivisions, roomX, cell, cycle);
        height = fitAxis(Ylin, Y_Major, Y_Minor, Y_Cycles, Y_CycleDivisions, roomY, cell, cycle);
    } else {
        // Polar paper: a square about the circles.
        const long radius = fitAxis(Mlin, M_Major, M_Minor, M_Cycles, M_CycleDivisions,
                                    std::min(roomX, roomY) / 2, cell, cycle);
        // sized says whether fitAxis rescaled the radius; only then is the area a square of twice
        // the radius, or -1 if not even one division fits, and otherwise polar paper takes all the
        // room.
        const bool sized = Mlin ? cell && M_Minor : cycle && M_CycleDivisions >= 2;
        width = sized ? (radius < 0 ? -1 : 2 * radius) : roomX;
        height = sized ? (radius < 0 ? -1 : 2 * radius) : roomY;
    }
    if (width < 0 || height < 0) {
        // The error names the axis that failed, x before y.
        const bool linear = LinLog ? (width < 0 ? Xlin : Ylin) : Mlin;
        const WORD minors = LinLog ? (width < 0 ? X_Minor : Y_Minor) : M_Minor;
        sheet.error = linear
                          ? "--cell wants a length whose division of " + std::to_string(minors) +
                                " cells fits inside the margins, not " + millimetres(*lengths.cell)
                          : "--cycle wants a length whose cycle fits inside the margins, not " +
                                millimetres(*lengths.cycle);
        return sheet;
    }
    sheet.width = static_cast<int>(width);
    sheet.height = static_cast<int>(height);
    // The area is centred, so the margins may end up wider than asked.
    sheet.left = (pageWidth - width * u) / 2;
    sheet.top = (pageHeight - height * u) / 2;
    if (wholeUnits) {
        // On a raster page the corner moves to a whole unit, so unit coordinates fall on whole
        // pixels.
        sheet.left = std::floor(sheet.left / u + 1e-6) * u;
        sheet.top = std::floor(sheet.top / u + 1e-6) * u;
    }
    return sheet;
}
