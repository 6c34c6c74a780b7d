// Weibull paper: y = ln(-ln(1 - F)) labelled in percent F, with the line
// of 63.2 percent (where t is the characteristic life) marked; x
// logarithmic over whole decades.
#include "paper/axis_paper.h"
#include "paper/kind.h"

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    const Axis x = readAxis(values, "x", Scale::Log);
    const Axis y = readAxis(values, "y", Scale::Weibull);
    const double lo = std::min(y.from, y.to), hi = std::max(y.from, y.to);
    std::optional<double> marked;
    if (lo <= 63.2 && hi >= 63.2) marked = 63.2;
    return axisPaper(values, x, y, width, height, marked);
}

} // namespace

Kind weibullKind() {
    const std::vector<Option> options = ruledOptions(
        {
            countOption("cycles", "x axis: its decades", "3", 1, 30),
            countOption("x-cycles", "the same as --cycles", "", 1, 30),
            countOption("x-divisions",
                        "x axis: lines in each decade, counting both ends, or graded (1-2 by 0.1, "
                        "2-5 by 0.2, 5-10 by 0.5)",
                        "graded", 2, 1000, {"graded"}),
            textOption("x-from", "VALUE", "x axis: the power of ten at its left end (default 1)"),
        },
        {rangeOptions("y", "the percentage failed at the bottom (default 0.1)",
                      "the percentage failed at the top (default 99.9)"),
         labelOptions(), titleOptions()});
    return {"weibull", "Weibull paper: ln(-ln(1 - F)) in percent, 63.2 % marked, x log",
            "--cycles 4 --labels", options, build};
}

} // namespace paper
