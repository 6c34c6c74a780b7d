// Scales a kind draws beside its paper, read off with a ruler or a pair of
// dividers: ticks out from a line or a circle where a formula puts each
// value, numbers beyond the labelled ones, finer ticks between them.
#pragma once

#include "paper/axis_paper.h"
#include "paper/labels.h"

#include <functional>
#include <string>
#include <vector>

namespace paper {

// A value on a scale and its tick: numbered ticks are long, the one
// halfway between two numbers middling, the rest short.
struct Mark {
    enum class Size { Short, Middle, Long };
    double value = 0;
    Size size = Size::Short;
    std::string text; // its number on the paper; empty for none
    int rank = 0;     // lower numbers are placed first where they collide
};

// Where a value's tick starts, and the unit vector it points along, out
// of the paper.
struct Place {
    Point at, out;
};
using Track = std::function<Place(double value)>;

// How long a tick of that size is beside labels of that style.
double tickLength(Mark::Size size, const LabelStyle &style);

// A linear scale from `from` to `to` (either way round) `length` mm long:
// the whole numbers numbered, tenths, fifths or halves between them as far
// as they stay 1 mm apart (none for a length of 0).
std::vector<Mark> wholeMarks(double from, double to, double length);

// The labelled values, each numbered with `text`, and between each two of
// them the finest multiples of one of `steps` (finest first) that lie
// `apart` mm or more from each other and from the two, where `mm` says how
// far along the scale a value lies; the one halfway between two numbers
// middling.
std::vector<Mark> scaleMarks(const std::vector<double> &labelled,
                             const std::function<std::string(double)> &text,
                             const std::vector<double> &steps, double apart,
                             const std::function<double(double)> &mm);

// Of the values to number, those whose numbers stay a label's spacing
// apart along a straight scale (`across`: numbered across the sheet, else
// down it), the roundest kept first; in order.
std::vector<double> readable(const std::vector<double> &values,
                             const std::function<std::string(double)> &text,
                             const std::function<double(double)> &mm, bool across,
                             const LabelStyle &style);

// The marks' ticks on the sheet in `pen` (the long ones in `longPen`), and
// their numbers, a label's spacing beyond the long ticks, added to
// `labels` to be placed with the rest.
void addMarks(Sheet &sheet, const Track &track, const std::vector<Mark> &marks, const Pen &pen,
              const Pen &longPen, const LabelStyle &style, std::vector<Label> &labels);

// How far a straight scale's ticks and numbers reach out from its line
// along `out` (a unit vector across it).
double scaleDepth(const std::vector<Mark> &marks, Point out, const LabelStyle &style);

// Scales beside an axis paper's grid, in the grid's pens without their
// dash: along its right edge (ticks to the right, numbers right of them,
// the name above the top end), or along a line above it (ticks up,
// numbers above them, the name above those from the scale's left end).
struct SideScale {
    std::vector<Mark> marks;
    std::string name;
};
struct SidePens {
    Pen tick, longTick, ink;
    explicit SidePens(const Values &values);
};

// The room a scale on the right takes beside the grid and above it.
Beside rightScaleRoom(const SideScale &scale, const LabelStyle &style);
// `at` gives a value's height on the sheet.
void addRightScale(Sheet &sheet, const Rect &grid, const std::function<double(double)> &at,
                   const SideScale &scale, const SidePens &pens, const LabelStyle &style,
                   std::vector<Label> &labels);

// How far a scale above the grid reaches up from its line.
double topScaleDepth(const SideScale &scale, const LabelStyle &style);
// Its line at height y; `at` gives a value's place across the sheet, and
// the name starts at `left`.
void addTopScale(Sheet &sheet, double y, double left, const std::function<double(double)> &at,
                 const SideScale &scale, const SidePens &pens, const LabelStyle &style,
                 std::vector<Label> &labels);

} // namespace paper
