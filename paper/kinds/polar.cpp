// Polar paper: the program's own, circles and radials, each linear or
// logarithmic as the window rules them.
#include "paper/axis.h"
#include "paper/axis_paper.h"
#include "paper/grid.h"
#include "paper/kind.h"

#include <cstdio>

namespace paper {

namespace {

// A mark's value: a circle's count or cycle value, a radial's angle in
// degrees to four digits.
std::string markText(const GridMark &mark) {
    if (mark.across) return valueText(mark.value);
    char text[16];
    std::snprintf(text, sizeof text, "%.4g", mark.value);
    return text;
}

const GridOptions kOptions{
    Grid::circular(),
    {"circle-scale", "circles", "circle-minor", "circle-cycles", "circle-divisions", "circles"},
    {"radial-scale", "radials", "radial-minor", "radial-cycles", "radial-divisions", "radials"},
    markText};

} // namespace

Kind polarKind(const GridRuler &rule) {
    std::vector<Option> options = gridOptions(kOptions, {});
    for (const Option &spec :
         {lengthOption("cell", "linear circles this far apart; as many as fit"),
          lengthOption("cycle", "logarithmic circles' cycles this long"), marginOption(),
          lineWidthOption(), colorOption(), majorColorOption(), dashOption()})
        options.push_back(spec);
    for (const Option &spec : labelOptions())
        options.push_back(spec);
    return {"polar",
            "the program's polar paper: circles and radials, each lin or log",
            "--radials 36 --circles 10",
            options,
            [rule](const Values &values, double width, double height) {
                return gridPaper(kOptions, values, width, height, rule);
            },
            "Polar",
            &kOptions};
}

} // namespace paper
