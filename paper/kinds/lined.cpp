// Lined paper: horizontal rules the pitch apart across the area, centred
// down it, or from the foot of a blank --header band down; a dashed
// midline halfway between each two rules for handwriting, and a margin
// line where asked.
#include "paper/kind.h"
#include "paper/layout.h"

#include <algorithm>

namespace paper {

namespace {

// Works inside the margin area: a --header takes that much off the top, whole pitch gaps are
// counted in what is left, and then the midlines, the minor rules, the major rules and any margin
// line are added in that order, each later one over the earlier.
Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const double p = values.length("pitch");
    Rect room = area;
    if (values.given("header")) {
        const double header = values.length("header");
        // The band must leave at least one pitch, so two rules still fit. With 200 mm inside the
        // margins and an 8 mm pitch the header may be at most 192 mm; the 1e-9 allows for
        // rounding.
        if (header > area.height() - p + 1e-9)
            throw Error("--header " + millimetres(header) +
                        " leaves no room for two rules: it wants a band at most " +
                        millimetres(std::max(0.0, area.height() - p)) +
                        " tall, the room inside the margins less one pitch");
        room.top += header;
    }
    // The count of gaps between rules; there is one more rule than gaps.
    const long gaps = wholeCells(room.height(), p, 0, 1, values, area);
    // Under a header the rules start at its foot; else they are centred.
    Rect ruled = centred(room, room.width(), static_cast<double>(gaps) * p);
    // Overrides the centred placement, pinning the first rule to the header's foot.
    if (values.given("header")) ruled = {room.left, room.top, room.right, room.top + gaps * p};
    const long every = values.given("major-every") ? values.count("major-every") : 0;
    const Pen minor = minorPen(values), major = majorPen(values);
    if (values.flag("midline")) {
        Pen dashed = minor;
        // A fixed dash pattern that replaces whatever dash the minor pen had.
        dashed.dash = {2, 1.5};
        for (long i = 0; i < gaps; ++i) {
            // One midline per gap, halfway down it, so none are drawn when there are no gaps.
            const double y = ruled.top + (static_cast<double>(i) + 0.5) * p;
            sheet.add(Line{{ruled.left, y}, {ruled.right, y}}, dashed);
        }
    }
    for (bool wantMajor : {false, true})
        for (long i = 0; i <= gaps; ++i) {
            const double y = ruled.top + static_cast<double>(i) * p;
            // Rule 0, the top one, is the first major rule, so --major-every 5 makes rules 0, 5,
            // 10 and so on major.
            if ((every > 0 && i % every == 0) == wantMajor)
                sheet.add(Line{{ruled.left, y}, {ruled.right, y}}, wantMajor ? major : minor);
        }
    if (values.given("margin-line")) {
        const double x = values.length("margin-line");
        // The position is measured from the sheet's left edge and must lie strictly between the
        // area's sides; the line runs the area's full height.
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
        "horizontal rules the pitch apart; margin line, midlines, header",
        "--pitch 8mm --margin-line 30mm --major-color red",
        {pitchOption("8mm", "the distance between two rules"), marginOption(), lineWidthOption(),
         colorOption(), majorColorOption(), dashOption(),
         majorEveryOption("every Nth rule, from the top one, is a major line"),
         lengthOption("margin-line", "a vertical major line this far from the sheet's left edge"),
         flagOption("midline", "a dashed line halfway between each two rules, for handwriting"),
         lengthOption("header", "a blank band this tall at the top; the rules start at its foot")},
        build,
        "Lined"};
}

} // namespace paper
