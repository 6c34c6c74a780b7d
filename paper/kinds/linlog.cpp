// Lin-log paper: the program's own, its axes linear or logarithmic as the
// window rules them, and any axis of another scale by its formula.
#include "paper/axis.h"
#include "paper/axis_paper.h"
#include "paper/grid.h"
#include "paper/kind.h"

namespace paper {

namespace {

// A mark's value: linear majors counted from 0, cycles 1 to 9.
std::string markText(const GridMark &mark) {
    return valueText(mark.value);
}

// Whether a lin-log paper has a range of true values.
bool ranged(const Values &values) {
    for (const char *option : {"x-from", "x-to", "y-from", "y-to"})
        if (values.chosen(option)) return true;
    return false;
}

// Whether the paper is one the window cannot rule: an axis of another
// scale, a range of true values, or graded log cycles.
bool byFormula(const Values &values) {
    for (const char *axis : {"x", "y"}) {
        if (values.text(axis) != "lin" && values.text(axis) != "log") return true;
        if (values.text(axis) == "log" && values.text(axis + std::string("-divisions")) == "graded")
            return true;
    }
    return ranged(values);
}

const GridOptions kOptions{Grid::linlog(),
                           {"x", "x-major", "x-minor", "x-cycles", "x-divisions", "x axis"},
                           {"y", "y-major", "y-minor", "y-cycles", "y-divisions", "y axis"},
                           markText,
                           byFormula,
                           true};

Sheet ruledByFormula(const Values &values, double width, double height) {
    if (values.chosen("cell"))
        throw Error("--cell goes with lin and log axes without --x-from, --x-to, --y-from or "
                    "--y-to, and without graded cycles");
    Axis x = readAxis(values, "x", scaleNamed(values.text("x")));
    Axis y = readAxis(values, "y", scaleNamed(values.text("y")));
    // Without a range or another scale, log cycles are numbered 1 to 9 as
    // the window numbers them.
    bool numbered = !ranged(values);
    for (const char *axis : {"x", "y"})
        numbered = numbered && (values.text(axis) == "lin" || values.text(axis) == "log");
    x.numberCycles = y.numberCycles = numbered;
    return axisPaper(values, x, y, width, height);
}

} // namespace

Kind linlogKind(const GridRuler &rule) {
    std::vector<Option> options = gridOptions(kOptions, scaleNames());
    for (const Option &spec :
         {lengthOption("cell", "minor divisions of linear axes this long; as many major "
                               "divisions as fit"),
          lengthOption("cycle", "cycles of logarithmic axes this long; as many as fit"),
          marginOption(), lineWidthOption(), colorOption(), majorColorOption(), dashOption()})
        options.push_back(spec);
    for (const auto &group :
         {labelOptions(), titleOptions(),
          rangeOptions("x", "x axis: the value at its left end (log: a power of ten)",
                       "x axis: the value at its right end (not log)"),
          rangeOptions("y", "y axis: the value at its bottom (log: a power of ten)",
                       "y axis: the value at its top (not log)")})
        options.insert(options.end(), group.begin(), group.end());
    return {"linlog",
            "lin-log paper; reciprocal, sqrt, probability, weibull by formula",
            "--x log --x-cycles 3 --cell 5mm",
            options,
            [rule](const Values &values, double width, double height) {
                if (byFormula(values)) return ruledByFormula(values, width, height);
                return gridPaper(kOptions, values, width, height, rule);
            },
            "Lin-Log",
            &kOptions};
}

} // namespace paper
