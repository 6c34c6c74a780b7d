// The kinds of paper: each a name, a line of help, an example, its options
// and how it builds a sheet. The command line and its help list them; a new
// kind is one more entry.
#pragma once

#include "paper/grid.h"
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
    // options that hold its counts. The window offers such a kind through
    // its own dialogs and fills itself with it. Empty for the engine's own.
    const GridOptions *drawn = nullptr;
};

// Every kind, in the order the help lists them. Lin-log and polar paper
// are ruled by the program's drawing, `rule`; a list made without one has
// them all the same, but refuses to build them.
std::vector<Kind> kinds(const GridRuler &rule);
const std::vector<Kind> &kinds();

// The sheet every kind is made on: --paper NAME and --landscape.
std::vector<Option> sheetOptions();
// The sheet those options name, turned for landscape; throws Error.
SheetSize sheetOf(const Values &values);
const Kind *findKind(const std::vector<Kind> &list, std::string_view name);

// Each kind, from its own file.
Kind linlogKind(const GridRuler &rule);
Kind polarKind(const GridRuler &rule);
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
