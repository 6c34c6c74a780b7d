// Labels on a sheet: the box a text takes in Helvetica, labels placed so
// that none overlaps another or leaves its bounds (those that would are
// left out, the less round first), and lines cut away under labels that
// sit on a drawing.
#pragma once

#include "paper/layout.h"
#include "paper/sheet.h"

#include <vector>

namespace paper {

// The box a text covers: its advance width, from the top of its capitals
// to its baseline (and its descenders' depth where it has any).
Rect textBox(const Text &text);
bool overlap(const Rect &a, const Rect &b);

struct Label {
    Text text;
    int rank = 0;             // lower ranks are placed first
    const Pen *pen = nullptr; // its colour, when not placeLabels' pen
};

// A label `size` mm high whose box has its `anchor` side at (x, y):
// x is the left end for anchor < 0, the centre for 0, the right end for
// > 0; y the middle of the capitals.
Text textAt(double x, double y, int anchor, double size, const std::string &words);

// A label `size` mm high beside the point p in the direction (dx, dy) (a
// unit vector on the sheet): all of its box `gap` mm or more beyond the
// line through p across that direction.
Text textBeside(Point p, double dx, double dy, double gap, double size, const std::string &words);

// Keeps, in order of rank (ties in the order given), each label whose box
// lies inside `bounds` and stays `spacing` mm from every label kept before
// it, and adds those to the sheet in the order given, in their own pen or
// else `pen`. Returns their boxes.
std::vector<Rect> placeLabels(Sheet &sheet, const std::vector<Label> &labels, const Pen &pen,
                              const Rect &bounds, double spacing);

// Cuts the lines, circles and arcs of the sheet away where they pass
// through one of the boxes, each grown by `pad` mm on every side.
void clearUnder(Sheet &sheet, const std::vector<Rect> &boxes, double pad = 0);

} // namespace paper
