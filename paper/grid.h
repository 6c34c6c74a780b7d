// The program's own papers, lin-log and polar, as the engine knows them:
// their counts as a record, the lengths that size them on a sheet, the
// numbers beside their lines and the strokes the program's drawing rules,
// placed on a sheet. The drawing itself is the program's: whoever links it
// hands it to the engine as a GridRuler.
#pragma once

#include "paper/axis_paper.h"
#include "paper/labels.h"
#include "paper/layout.h"
#include "paper/options.h"
#include "paper/sheet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace paper {

// One family of lines: an axis of lin-log paper, or the circles or the
// radials of polar paper. Linear: `majors` divisions of `minors` each;
// logarithmic: `cycles` cycles of `divisions` lines, counting both ends.
// The counts are the program's: unsigned 16-bit numbers.
struct Family {
    bool linear = true;
    std::uint16_t majors = 10, minors = 10, cycles = 1, divisions = 10;
    bool operator==(const Family &) const = default;
};

// A paper's counts: lin-log's x (across) and y (down) axes, or polar's
// circles (across) and radials (down). The defaults are the program's
// built-in ones.
struct Grid {
    bool polar = false;
    Family across, down;
    bool operator==(const Grid &) const = default;

    static constexpr Grid linlog() { return {false, {true, 10, 10, 5, 10}, {true, 8, 10, 4, 10}}; }
    static constexpr Grid circular() { return {true, {true, 10, 5, 4, 5}, {true, 36, 5, 4, 10}}; }
};

// A stroke of the drawing in its device units: the line from (a, b) to
// (c, d), or the ellipse inscribed in the box (a, b)-(c, d); major ones are
// drawn with the wide pen.
struct GridStroke {
    int a = 0, b = 0, c = 0, d = 0;
    bool ellipse = false, major = false;
};

// The program's drawing: the strokes it rules for a grid over an area of
// width x height units, each place once at its widest pen.
using GridRuler = std::function<std::vector<GridStroke>(const Grid &, int width, int height)>;

// Lengths that size a grid on a sheet, in points: the cells of linear
// families, the cycles of logarithmic ones, and the blank margin.
struct GridLengths {
    std::optional<double> cell, cycle, margin;
};

// The blank border (points): the margin given, else 10 mm with a cell or a
// cycle, else none.
double marginOf(const GridLengths &lengths);

// The area a grid is ruled over and where it lies on the sheet.
struct GridArea {
    double unit = 1;           // points a device unit
    int width = 0, height = 0; // the area ruled, in device units
    double left = 0, top = 0;  // its top left corner on the sheet, in points
    std::string error;         // why the lengths do not fit, or empty
};

// The device unit for a page to scale: the page in at most 32000 units, a
// cell (or else a cycle) a whole number of them. Empty error on success.
GridArea vectorUnit(const Grid &grid, const GridLengths &lengths, double pageWidth,
                    double pageHeight);

// Lays the grid out on a sheet of pageWidth x pageHeight points in units
// of area.unit points: the counts of the families that a cell or a cycle
// sizes become as many as fit, and the area is centred. With wholeUnits
// the area starts on a whole unit (a pixel).
GridArea layOut(Grid &grid, const GridLengths &lengths, GridArea area, double pageWidth,
                double pageHeight, bool wholeUnits);

// Where a laid-out area lies on the sheet, in mm.
struct Placement {
    double mmPerUnit = 1;     // the size of a device unit
    double left = 0, top = 0; // where unit (0, 0) lies on the sheet
};
Placement placementOf(const GridArea &area);

// Adds the strokes to the sheet, placed: major ones in `major`, the rest in
// `minor`; no ellipse of no size, no line of no length.
void addStrokes(Sheet &sheet, const std::vector<GridStroke> &strokes, const Placement &placement,
                const Pen &minor, const Pen &major);

// A line that carries a number: where the drawing puts it in an area of
// its units, the value, and which family it belongs to.
struct GridMark {
    double x = 0, y = 0; // the middle of its text, in device units
    double value = 0;
    int align = 0;      // -1 its left end at x, 0 its centre, 1 its right end
    bool across = true; // of the across family (else the down one)
};

// The numbered lines of a grid as the drawing rules it into width x height
// units, `gap` units from the lines they name: linear major lines counted
// from 0, each logarithmic cycle's lines 1 to 9 (and the last cycle's end
// as the next one's 1), polar major radials at their angle in degrees,
// anticlockwise from the right, and the circles along the radial at 0.
std::vector<GridMark> gridMarks(const Grid &grid, int width, int height, double gap);

// How a kind writes a mark's value.
using MarkText = std::function<std::string(const GridMark &)>;

// What goes beside the paper: the labels at `style`, and titles.
struct GridWords {
    bool labels = false;
    LabelStyle style;
    std::string xTitle, yTitle;
};

// The labels and titles of a grid ruled into `area`, `placement` putting
// it on the page.
std::vector<Label> gridWords(const Grid &grid, const GridArea &area, const Placement &placement,
                             const GridWords &words, const MarkText &text);

// Lays the paper out by `layOut` with the margin of `lengths` (points;
// `margin` the one used when none is given), widened as far as the words
// need to stay on a page of width x height mm; says so on stderr when it
// widens it. Returns the layout; `placed` gets the words. Lays the words
// out with `place`.
GridArea layOutWithWords(GridLengths lengths, double margin,
                         const std::function<GridArea(const GridLengths &)> &layOut,
                         const std::function<std::vector<Label>(const GridArea &)> &place,
                         double width, double height, const GridWords &words,
                         std::vector<Label> &placed);

// Adds the words to the page, those that collide left out, and cuts the
// lines away under them; returns the boxes cleared. A title that leaves
// the page is refused.
std::vector<Rect> addWords(Sheet &page, const std::vector<Label> &words, const Pen &ink,
                           const GridWords &style);

// The options of a paper of the program's: the names of each family's
// five (its scale, majors, minors, cycles, divisions) and the words of its
// help.
struct FamilyOptions {
    const char *scale, *majors, *minors, *cycles, *divisions;
    const char *what; // "x axis", "circles"
};
struct GridOptions {
    Grid defaults; // the program's built-in counts
    FamilyOptions across, down;
    std::string (*text)(const GridMark &) = nullptr; // how a mark's value reads
    // Whether values ask for a paper the drawing cannot rule, made by
    // formula instead; none: never.
    bool (*byFormula)(const Values &) = nullptr;
    // Whether a family's divisions may also be `graded` (a paper by
    // formula, as printed log paper is graded).
    bool graded = false;
};

// The options of both families, with the program's counts as their
// defaults; a family's scale is lin or log, or one of `scales`.
std::vector<Option> gridOptions(const GridOptions &options, const std::vector<std::string> &scales);
// The grid the values give (a family of a scale neither lin nor log counts
// as linear, graded divisions as the default count), and the values a grid
// gives.
Grid gridOf(const GridOptions &options, const Values &values);
void setGrid(const GridOptions &options, Values &values, const Grid &grid);

// A paper of the program's on a sheet of width x height mm: its counts
// fitted to --cell and --cycle, ruled by `rule` inside --margin in the
// pens of --line-width, --color, --major-color and --dash, with its
// numbers and titles when asked.
Sheet gridPaper(const GridOptions &options, const Values &values, double width, double height,
                const GridRuler &rule);
// Whether an option is one of a family's five.
bool isGridOption(const GridOptions &options, const std::string &name);

} // namespace paper
