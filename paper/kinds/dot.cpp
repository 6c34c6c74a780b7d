// Dot paper: a square or triangular lattice of dots the pitch apart; with
// --major-every N a lattice N times as coarse of larger dots in the major
// colour, as engineering dot paper has.
#include "paper/kind.h"
#include "paper/layout.h"

#include <cmath>

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const double p = values.length("pitch"), d = values.length("dot");
    if (d >= p)
        throw Error("--dot wants a diameter smaller than the pitch (" + millimetres(p) + "), not " +
                    millimetres(d));
    Pen pen;
    pen.color = values.color("color");
    pen.width = 0;
    const long every = values.given("major-every") ? values.count("major-every") : 0;
    Pen major = pen;
    major.level = Level::Major;
    if (values.given("major-color")) major.color = values.color("major-color");
    const double majorDiameter = values.given("major-dot") ? values.length("major-dot") : 2 * d;
    if (every > 0 && majorDiameter >= p)
        throw Error("--major-dot wants a diameter smaller than the pitch (" + millimetres(p) +
                    "), not " + millimetres(majorDiameter) +
                    (values.given("major-dot") ? "" : " (twice --dot)"));
    const bool triangular = values.text("lattice") == "triangular";
    // Rows a pitch apart, or in a triangular lattice the height of a
    // triangle apart with every other row shifted by half the pitch.
    const double rowStep = triangular ? p * std::sqrt(3.0) / 2 : p;
    const long across = wholeCells(area.width(), p, 0, 1, values, area);
    const long down = wholeCells(area.height(), rowStep, 0, 1, values, area);
    // The shifted rows hold as many dots as fit after the half step.
    const long shiftedAcross =
        triangular ? static_cast<long>(std::floor((area.width() - p / 2) / p + 1e-9)) : across;
    const double latticeWidth =
        triangular ? std::max(across * p, p / 2 + shiftedAcross * p) : across * p;
    const Rect lattice = centred(area, latticeWidth, down * rowStep);
    for (long row = 0; row <= down; ++row) {
        const bool shifted = triangular && row % 2 == 1;
        const long n = shifted ? shiftedAcross : across;
        const double x0 = lattice.left + (shifted ? p / 2 : 0);
        for (long i = 0; i <= n; ++i) {
            // Every Nth dot of every Nth row. In a triangular lattice the
            // major dots make a triangular lattice N pitches apart: dot i
            // of row r lies 2i + (r mod 2) half pitches right of row 0's
            // first dot, and row r = mN has its major dots m N = r half
            // pitches along, modulo N pitches.
            const bool isMajor =
                every > 0 && row % every == 0 &&
                (triangular ? (2 * i + row % 2 - row) % (2 * every) == 0 : i % every == 0);
            sheet.add(Dot{{x0 + i * p, lattice.top + row * rowStep}, isMajor ? majorDiameter : d},
                      isMajor ? major : pen);
        }
    }
    return sheet;
}

} // namespace

Kind dotKind() {
    return {"dot",
            "a lattice of dots the pitch apart, square or triangular",
            "--pitch 5mm",
            {pitchOption("5mm", "the distance between neighbouring dots"), marginOption(),
             lengthOption("dot", "the dots' diameter", "0.5mm"),
             choiceOption("lattice", {"square", "triangular"},
                          "square rows and columns, or rows shifted by half the pitch into "
                          "triangles",
                          "square"),
             colorOption(),
             majorEveryOption("every Nth dot of every Nth row is a major dot: larger, in the "
                              "major colour"),
             lengthOption("major-dot", "the major dots' diameter (default: twice --dot)"),
             majorColorOption()},
            build,
            "Dot"};
}

} // namespace paper
