// Staff paper: music staves of five lines, the pitch the space between two
// lines, one staff's height between two staves.
#include "paper/kind.h"
#include "paper/layout.h"

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const double p = values.length("pitch");
    // n staves of 4 spaces with 4 spaces between them: (8n - 4) spaces.
    const long staves = wholeCells(area.height() + 4 * p, 8 * p, 0, 1, values, area);
    const Rect ruled = centred(area, area.width(), (8 * staves - 4) * p);
    const Pen pen = minorPen(values);
    for (long s = 0; s < staves; ++s)
        for (int line = 0; line < 5; ++line) {
            const double y = ruled.top + (8 * s + line) * p;
            sheet.add(Line{{ruled.left, y}, {ruled.right, y}}, pen);
        }
    return sheet;
}

} // namespace

Kind staffKind() {
    return {"staff",
            "music staves of five lines, the pitch between two lines",
            "--pitch 2mm",
            {pitchOption("2mm", "the space between two lines of a staff"), marginOption(),
             lineWidthOption(false), colorOption(), dashOption()},
            build,
            "Staff"};
}

} // namespace paper
