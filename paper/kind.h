// The kinds of paper: each a name, a line of help, an example, its options
// and how it builds a sheet. The command line and its help list them; a new
// kind is one more entry.
#pragma once

#include "paper/options.h"
#include "paper/sheet.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace paper {

struct Kind {
    std::string name;
    std::string summary; // one line
    std::string example; // the options of an example command
    std::vector<Option> options;
    // The paper on a sheet of width x height mm; throws Error when the
    // values do not make one.
    std::function<Sheet(const Values &, double width, double height)> build;
    std::string title; // its name in menus and dialogs: "Smith Chart"
    // Ruled by the program's own drawing (lin-log and polar paper): the
    // window offers it through its own dialogs and fills itself with it.
    bool drawn = false;
};

// The engine's kinds, in the order the help lists them.
const std::vector<Kind> &kinds();

// The sheet every kind is made on: --paper NAME and --landscape.
std::vector<Option> sheetOptions();
// The sheet those options name, turned for landscape; throws Error.
SheetSize sheetOf(const Values &values);
const Kind *findKind(const std::vector<Kind> &list, std::string_view name);

// Each kind, from its own file.
Kind dotKind();
Kind isometricKind();
Kind hexKind();
Kind linedKind();
Kind staffKind();
Kind smithKind();
Kind probabilityKind();
Kind weibullKind();
Kind ternaryKind();
// The sheet to measure a printer's scale by: no paper, so not among kinds().
Kind calibrationKind();

} // namespace paper
