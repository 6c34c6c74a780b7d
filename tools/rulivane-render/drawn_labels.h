// The numbers and titles beside the program's own papers, as text of the
// paper engine: where labels.h puts them, kept inside the sheet and clear
// of each other and a gap from its edges, the margin widened when they
// would not be.
#pragma once

#include "paper/axis_paper.h"
#include "paper/labels.h"
#include "tools/rulivane-render/recorded_sheet.h"
#include "tools/rulivane-render/sheet.h"

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace render {

// Where the ruled area of a laid-out sheet lies, in mm.
Placement placementOf(const Sheet &area);

// What goes beside the paper: the labels at `style`, and titles.
struct Words {
    bool labels = false;
    paper::LabelStyle style;
    std::string xTitle, yTitle;
};

// The labels and titles of the current settings ruled into `area`,
// `placement` putting it on the page.
std::vector<paper::Label> drawnWords(const Sheet &area, const Placement &placement,
                                     const Words &words);

// Lays the paper out by `layOut` with the margin of `lengths` (in points;
// `margin` the one used when none is given), widened as far as the words
// need to stay on a page of width x height mm; says so on stderr when it
// widens it. Returns the layout; `placed` gets the words.
Sheet layOutWithWords(SheetLengths lengths, double margin,
                      const std::function<Sheet(const SheetLengths &)> &layOut, double width,
                      double height, const Words &words, std::vector<paper::Label> &placed);

// Adds the words to the page, those that collide left out, and cuts the
// lines away under them; returns the boxes cleared.
std::vector<paper::Rect> addWords(paper::Sheet &page, const std::vector<paper::Label> &words,
                                  const paper::Pen &ink, const Words &style);

// Paints the words onto a picture at `dpi` in `color` (a colour of its
// palette, if it has one) as the engine rules text, the picture cleared
// under them.
void paintWords(QImage &image, int dpi, const std::vector<paper::Label> &words, QRgb color,
                const paper::LabelStyle &style);

} // namespace render
