// Normal probability paper: y on the normal probability scale (the normal
// quantile of the percentage), labelled in percent; x linear, or
// logarithmic for log-normal data. --sigma-scale adds a scale in standard
// deviations right of the grid: z at the height of the percentage Phi(z).
#include "paper/axis_paper.h"
#include "paper/kind.h"
#include "paper/scale_marks.h"

#include <cmath>

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    const Axis x = readAxis(values, "x", values.text("x") == "log" ? Scale::Log : Scale::Linear);
    const Axis y = readAxis(values, "y", Scale::Probability);
    if (!values.flag("sigma-scale")) return axisPaper(values, x, y, width, height);

    // The scale's z is the very value the y axis rules evenly.
    const double bottom = transformed(Scale::Probability, y.from),
                 top = transformed(Scale::Probability, y.to);
    const LabelStyle style = labelStyle(values);
    Rect grid;
    auto at = [&](double z) { return grid.bottom - (z - bottom) / (top - bottom) * grid.height(); };
    // The grid's height is known only once the room is kept: the finer
    // ticks come after.
    SideScale scale{wholeMarks(bottom, top, 0), "sigma"};
    Sheet sheet =
        axisPaper(values, x, y, width, height, std::nullopt, rightScaleRoom(scale, style), &grid);
    scale.marks = wholeMarks(bottom, top, grid.height());
    std::vector<Label> labels;
    addRightScale(sheet, grid, at, scale, SidePens(values), style, labels);
    placeLabels(sheet, labels, SidePens(values).ink, marginArea(values, width, height),
                style.spacing);
    return sheet;
}

} // namespace

Kind probabilityKind() {
    const std::vector<Option> options = ruledOptions(
        {
            choiceOption("x", {"lin", "log"},
                         "the x axis: linear, or logarithmic (log-normal paper)", "lin"),
            countOption("x-major", "x axis: major divisions when linear", "10", 1, 1000),
            countOption("x-minor", "x axis: minor divisions in each major one", "10", 1, 1000),
            countOption("cycles", "x axis: cycles (decades) when logarithmic", "3", 1, 30),
            aliasOf(countOption("x-cycles", "the same as --cycles", "", 1, 30), "cycles"),
            countOption("x-divisions",
                        "x axis: lines in each cycle, counting both ends, or graded (1-2 by 0.1, "
                        "2-5 by 0.2, 5-10 by 0.5)",
                        "graded", 2, 1000, {"graded"}),
            flagOption("sigma-scale",
                       "a second scale right of the grid in standard deviations (z = -3 ... 3)"),
        },
        {rangeOptions("x",
                      "x axis: the value at its left end (log: a power of ten; default 0, log 1)",
                      "x axis: the value at its right end when linear (default x-from plus "
                      "x-major)"),
         rangeOptions("y", "the percentage at the bottom (default 0.01)",
                      "the percentage at the top (default 99.99)"),
         labelOptions(), titleOptions()});
    return {"probability",
            "normal probability paper: y in percent on the normal scale",
            "--x log --cycles 3 --labels",
            options,
            build,
            "Probability"};
}

} // namespace paper
