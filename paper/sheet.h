// A sheet of paper as shapes in millimetres, measured from the sheet's top
// left corner, x to the right and y downward. Kinds make sheets; writers
// turn them into files. Only the writers know points, pixels and dots per
// inch.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace paper {

// A value the engine refuses, with the one line that says why.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The most shapes a sheet holds: more is refused, so that no paper costs
// more memory or time than a person would wait for.
constexpr std::size_t kMostShapes = 1000000;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    auto operator<=>(const Rgb &) const = default;
};

// What a line is to the paper: the writers draw every level alike, the
// listing names it.
enum class Level : std::uint8_t { Minor, Major };
const char *levelName(Level level);

// How a shape is drawn. Lines, circles and arcs are stroked `width` wide
// with round ends; dots and text are filled in the colour. A dash pattern
// (on, off, on, off... in mm) starts at a line's first point and at an
// arc's start.
struct Pen {
    double width = 0.1;
    Rgb color;
    Level level = Level::Minor;
    std::vector<double> dash;
    bool operator==(const Pen &) const = default;
};

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

struct Line {
    Point a, b;
};
struct Circle {
    Point centre;
    double radius = 0;
};
// Degrees; 0 is +x, and a positive sweep runs counter-clockwise as seen on
// the sheet (from +x towards the top of the sheet).
struct Arc {
    Point centre;
    double radius = 0, start = 0, sweep = 0;
};
struct Dot {
    Point centre;
    double diameter = 0;
};
// Text centred on `centre`, `size` mm high (the font's size), in UTF-8.
struct Text {
    Point centre;
    double size = 0;
    std::string text;
};

using Geometry = std::variant<Line, Circle, Arc, Dot, Text>;

struct Shape {
    Geometry geometry;
    std::size_t pen = 0; // into Sheet::pens
};

struct Sheet {
    double width = 0, height = 0; // mm
    std::vector<Pen> pens;
    std::vector<Shape> shapes; // drawn in this order, later over earlier

    // The index of `pen` in pens, added when new.
    std::size_t penIndex(const Pen &pen);
    // Throws Error beyond kMostShapes.
    void add(Geometry geometry, const Pen &pen);
    const Pen &penOf(const Shape &shape) const { return pens[shape.pen]; }
};

// The pages of one file: each page one of the sheets, so that pages that
// repeat a sheet share it. Pages may differ in size and content.
struct Document {
    std::vector<Sheet> sheets;
    std::vector<std::size_t> pages; // indexes into sheets

    Document() = default;
    Document(std::initializer_list<Sheet> each); // a page of each
    // `count` pages of one sheet.
    static Document repeated(Sheet sheet, std::size_t count);
};

} // namespace paper
