// Lined paper: horizontal rules the pitch apart across the area, and a
// margin line where asked.
#include "paper/kind.h"
#include "paper/layout.h"

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const double p = values.length("pitch");
    const long gaps = wholeCells(area.height(), p, 0, 1, values, area);
    const Rect ruled = centred(area, area.width(), gaps * p);
    const long every = values.given("major-every") ? values.count("major-every") : 0;
    const Pen minor = minorPen(values), major = majorPen(values);
    for (bool wantMajor : {false, true})
        for (long i = 0; i <= gaps; ++i) {
            const double y = ruled.top + i * p;
            if ((every > 0 && i % every == 0) == wantMajor)
                sheet.add(Line{{ruled.left, y}, {ruled.right, y}}, wantMajor ? major : minor);
        }
    if (values.given("margin-line")) {
        const double x = values.length("margin-line");
        if (x <= area.left || x >= area.right)
            throw Error("--margin-line wants a length inside the ruled area, between " +
                        millimetres(area.left) + " and " + millimetres(area.right) + ", not " +
                        millimetres(x));
        sheet.add(Line{{x, area.top}, {x, area.bottom}}, major);
    }
    return sheet;
}

} // namespace

Kind linedKind() {
    return {
        "lined",
        "horizontal rules the pitch apart, with a margin line if asked",
        "--pitch 8mm --margin-line 30mm --major-color red",
        {pitchOption("8mm", "the distance between two rules"), marginOption(), lineWidthOption(),
         colorOption(), majorColorOption(), dashOption(),
         majorEveryOption("every Nth rule, from the top one, is a major line"),
         lengthOption("margin-line", "a vertical major line this far from the sheet's left edge")},
        build,
        "Lined"};
}

} // namespace paper
