// A large sheet split over pages: how many pages, and that the pages
// together show the sheet exactly: every part of every shape on each page
// whose window holds it, nothing else in the windows, dashes running on
// across a window's edge, the marks in the bands where neighbours meet and
// every page's place named, all inside the printable area.
#include "paper/tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using paper::Arc;
using paper::Circle;
using paper::Dot;
using paper::Geometry;
using paper::Line;
using paper::Point;
using paper::Rect;
using paper::Text;

constexpr double kOn = 1e-6; // mm: a point this near a shape is on it
constexpr double kDegree = std::numbers::pi / 180;

const paper::TilePage kA4{210, 297, 5, 5, 5, 5, 10};

// A stroke as points `s` mm along it from its start.
struct Path {
    double length = 0;
    std::function<Point(double)> at;
};

Path pathOf(const Geometry &g) {
    if (const auto *l = std::get_if<Line>(&g)) {
        const double length = std::hypot(l->b.x - l->a.x, l->b.y - l->a.y);
        return {length, [l = *l, length](double s) {
                    const double t = length > 0 ? s / length : 0;
                    return Point{l.a.x + t * (l.b.x - l.a.x), l.a.y + t * (l.b.y - l.a.y)};
                }};
    }
    Arc arc;
    if (const auto *c = std::get_if<Circle>(&g))
        arc = {c->centre, c->radius, 0, 360};
    else if (const auto *a = std::get_if<Arc>(&g))
        arc = *a;
    else
        return {};
    return {std::abs(arc.sweep) * kDegree * arc.radius, [arc](double s) {
                const double angle =
                    (arc.start + (arc.sweep < 0 ? -1 : 1) * s / arc.radius / kDegree) * kDegree;
                return Point{arc.centre.x + arc.radius * std::cos(angle),
                             arc.centre.y - arc.radius * std::sin(angle)};
            }};
}

// Whether the dash pattern inks the point `s` mm from a stroke's start.
bool inked(const std::vector<double> &dash, double s) {
    if (dash.empty()) return true;
    double period = 0;
    for (double d : dash)
        period += d;
    double phase = std::fmod(s, period);
    for (std::size_t i = 0; i < dash.size(); ++i) {
        if (phase < dash[i]) return i % 2 == 0;
        phase -= dash[i];
    }
    return false;
}

// How far a dash boundary is from the point `s` mm along a stroke.
double fromDashEdge(const std::vector<double> &dash, double s) {
    double period = 0;
    for (double d : dash)
        period += d;
    double phase = std::fmod(s, period), edge = 0, nearest = phase;
    for (double d : dash) {
        edge += d;
        nearest = std::min(nearest, std::abs(phase - edge));
    }
    return nearest;
}

// The arc a circle is: once round from 0 degrees.
Arc arcOf(const Geometry &g) {
    if (const auto *c = std::get_if<Circle>(&g)) return {c->centre, c->radius, 0, 360};
    return std::get<Arc>(g);
}

// Whether a shape inks the point: it runs through it (to a micrometre),
// and a dashed one has a dash there.
bool covers(const paper::Shape &shape, const paper::Sheet &sheet, Point p) {
    const paper::Pen &pen = sheet.penOf(shape);
    if (const auto *d = std::get_if<Dot>(&shape.geometry))
        return std::hypot(p.x - d->centre.x, p.y - d->centre.y) < kOn;
    if (const auto *t = std::get_if<Text>(&shape.geometry))
        return std::hypot(p.x - t->centre.x, p.y - t->centre.y) < kOn;
    double along = 0, distance = 0;
    if (const auto *l = std::get_if<Line>(&shape.geometry)) {
        const double dx = l->b.x - l->a.x, dy = l->b.y - l->a.y, length = std::hypot(dx, dy);
        const double t =
            std::clamp(((p.x - l->a.x) * dx + (p.y - l->a.y) * dy) / (length * length), 0.0, 1.0);
        along = t * length;
        distance = std::hypot(l->a.x + t * dx - p.x, l->a.y + t * dy - p.y);
    } else {
        const Arc arc = arcOf(shape.geometry);
        const double angle =
            std::atan2(arc.centre.y - p.y, p.x - arc.centre.x) / kDegree; // y up as seen
        double u = std::fmod((angle - arc.start) * (arc.sweep < 0 ? -1 : 1), 360.0);
        if (u < 0) u += 360;
        if (u > std::abs(arc.sweep) + 1e-9) return false;
        along = u * kDegree * arc.radius;
        distance = std::abs(std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) - arc.radius);
    }
    return distance < 1e-6 && inked(pen.dash, along);
}

// Points every `step` mm along a shape; a dot's or a text's centre.
std::vector<Point> pointsOf(const Geometry &g, double step) {
    if (const auto *d = std::get_if<Dot>(&g)) return {d->centre};
    if (const auto *t = std::get_if<Text>(&g)) return {t->centre};
    const Path path = pathOf(g);
    std::vector<Point> points;
    for (double s = 0; s <= path.length; s += step)
        points.push_back(path.at(s));
    return points;
}

bool inside(Point p, const Rect &r, double by) {
    return p.x > r.left + by && p.x < r.right - by && p.y > r.top + by && p.y < r.bottom - by;
}

// Each page with its window on the sheet and where that window lies on
// the page.
struct Placed {
    const paper::Sheet *page;
    Rect window;
    Point shift; // sheet to page
    long row, column;
};

std::vector<Placed> placed(const paper::Document &document, const paper::Sheet &sheet,
                           const paper::TilePage &page) {
    const paper::Tiling t = paper::tiling(sheet.width, sheet.height, page);
    std::vector<Placed> out;
    for (long r = 0; r < t.rows; ++r)
        for (long c = 0; c < t.columns; ++c) {
            const Rect window{c * t.stepX, r * t.stepY, c * t.stepX + t.window,
                              r * t.stepY + t.windowHeight};
            out.push_back({&document.sheets[document.pages.at(out.size())],
                           window,
                           {page.left + paper::kTileBand - window.left,
                            page.top + paper::kTileBand - window.top},
                           r,
                           c});
        }
    EXPECT_EQ(out.size(), document.pages.size());
    return out;
}

// A sheet of every shape, crossing windows every way, one line on a
// window's edge.
paper::Sheet everyShape(const paper::Pen &pen) {
    paper::Sheet sheet{400, 300, {}, {}};
    const double edge = paper::tiling(400, 300, kA4).stepX; // column 1's window begins
    for (const Line &l :
         {Line{{10, 10}, {390, 10}}, Line{{10, 150.5}, {390, 150.5}}, Line{{200, 5}, {200, 295}},
          Line{{edge, 20}, {edge, 280}}, Line{{10, 10}, {390, 290}}, Line{{395, 20}, {15, 280}}})
        sheet.add(l, pen);
    sheet.add(Circle{{200, 150}, 120}, pen);
    sheet.add(Circle{{60, 60}, 20}, pen); // inside the first window only
    sheet.add(Arc{{100, 200}, 60, 30, -250}, pen);
    sheet.add(Arc{{330, 120}, 90, 100, 140}, pen);
    for (double x = 7; x < 400; x += 37)
        for (double y = 9; y < 300; y += 41)
            sheet.add(Dot{{x, y}, 0.5}, pen);
    sheet.add(Text{{123, 45}, 3, "hello"}, pen);
    return sheet;
}

struct CountCase {
    const char *what;
    double width, height;
    long rows, columns;
};

void PrintTo(const CountCase &c, std::ostream *os) {
    *os << c.what;
}

class TileCount : public testing::TestWithParam<CountCase> {};

// On A4 with 5 mm edges and a 10 mm overlap a window is 184 x 271 mm and
// the next one starts 174 and 261 mm on.
TEST_P(TileCount, CoversTheSheetWithTheFewestPages) {
    const CountCase c = GetParam();
    const paper::Tiling t = paper::tiling(c.width, c.height, kA4);
    EXPECT_DOUBLE_EQ(t.window, 184);
    EXPECT_DOUBLE_EQ(t.windowHeight, 271);
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(t.columns, c.columns);
    const paper::Sheet sheet{c.width, c.height, {}, {}};
    EXPECT_EQ(paper::tile(sheet, kA4).pages.size(), static_cast<std::size_t>(c.rows * c.columns));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, TileCount,
    testing::Values(CountCase{"smaller than a window", 100, 100, 1, 1},
                    CountCase{"exactly a window", 184, 271, 1, 1},
                    CountCase{"a hair wider than a window", 184.01, 271, 1, 2},
                    CountCase{"exactly two windows", 184 + 174, 271 + 261, 2, 2},
                    CountCase{"a hair more than two windows", 358.01, 532.01, 3, 3},
                    CountCase{"A2", 420, 594, 3, 3}, CountCase{"A1", 594, 841, 4, 4}),
    [](const auto &info) {
        std::string name = info.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Tile, RefusesAPageWithNoRoomForItsWindowOrOverlap) {
    const paper::Sheet sheet{420, 594, {}, {}};
    try {
        paper::tile(sheet, {20, 20, 5, 5, 5, 5, 1});
        ADD_FAILURE() << "a 20 mm page was taken";
    } catch (const paper::Error &e) {
        EXPECT_NE(std::string(e.what()).find("--tile"), std::string::npos) << e.what();
    }
    try {
        paper::tile(sheet, {210, 297, 5, 5, 5, 5, 92});
        ADD_FAILURE() << "an overlap of half the window was taken";
    } catch (const paper::Error &e) {
        EXPECT_NE(std::string(e.what()).find("--overlap"), std::string::npos) << e.what();
    }
}

TEST(Tile, ThePagesShowEveryPartOfTheSheetAndNothingElse) {
    paper::Pen pen;
    pen.width = 0.2;
    const paper::Sheet sheet = everyShape(pen);
    const paper::Document document = paper::tile(sheet, kA4);
    const std::vector<Placed> pages = placed(document, sheet, kA4);
    ASSERT_EQ(pages.size(), 6u);

    // Every point of the sheet's shapes is on each page whose window holds it.
    int checked = 0;
    for (const paper::Shape &shape : sheet.shapes) {
        for (const Point p : pointsOf(shape.geometry, 0.7))
            for (const Placed &place : pages) {
                if (!inside(p, place.window, kOn)) continue;
                const Point onPage{p.x + place.shift.x, p.y + place.shift.y};
                bool found = false;
                for (const paper::Shape &s : place.page->shapes)
                    found = found || covers(s, *place.page, onPage);
                ++checked;
                ASSERT_TRUE(found) << "row " << place.row + 1 << ", column " << place.column + 1
                                   << " lacks the sheet's point " << p.x << "," << p.y;
            }
    }
    EXPECT_GT(checked, 2000);

    // Each page's shapes are the sheet's, inside its window, or its marks
    // and name in the band, all inside the printable area.
    for (const Placed &place : pages) {
        const Rect window{place.window.left + place.shift.x, place.window.top + place.shift.y,
                          place.window.right + place.shift.x, place.window.bottom + place.shift.y};
        const Rect printable{kA4.left, kA4.top, kA4.width - kA4.right, kA4.height - kA4.bottom};
        for (const paper::Shape &s : place.page->shapes) {
            const std::vector<Point> points = pointsOf(s.geometry, 0.5);
            const bool content = inside(points.front(), window, -kOn);
            for (const Point p : points) {
                ASSERT_TRUE(inside(p, printable, 0)) << "ink outside the printable area";
                if (!content) {
                    EXPECT_FALSE(inside(p, window, -kOn)) << "a mark in the window";
                    continue;
                }
                ASSERT_TRUE(inside(p, window, -kOn)) << "a shape runs out of the window";
                const Point onSheet{p.x - place.shift.x, p.y - place.shift.y};
                bool found = false;
                for (const paper::Shape &original : sheet.shapes)
                    found = found || covers(original, sheet, onSheet);
                ASSERT_TRUE(found)
                    << "row " << place.row + 1 << ", column " << place.column + 1 << " shows "
                    << p.x << "," << p.y << ", which is on no shape of the sheet";
            }
        }
    }
}

TEST(Tile, DashesRunOnAcrossTheWindowsEdges) {
    paper::Pen pen;
    pen.dash = {3, 2.3};
    paper::Sheet sheet{400, 300, {}, {}};
    sheet.add(Line{{2.7, 100}, {397, 100}}, pen);
    sheet.add(Line{{150, 297}, {250, 3}}, pen);
    sheet.add(Arc{{180, 150}, 100, 170, -300}, pen);
    sheet.add(Circle{{180, 150}, 140}, pen);
    const paper::Document document = paper::tile(sheet, kA4);
    int checked = 0;
    for (const Placed &place : placed(document, sheet, kA4))
        for (const paper::Shape &shape : sheet.shapes) {
            const Path path = pathOf(shape.geometry);
            for (double s = 0; s <= path.length; s += 0.37) {
                const Point p = path.at(s);
                if (!inside(p, place.window, 0.01) || fromDashEdge(pen.dash, s) < 0.01) continue;
                const Point onPage{p.x + place.shift.x, p.y + place.shift.y};
                bool shown = false;
                for (const paper::Shape &on : place.page->shapes)
                    shown = shown || covers(on, *place.page, onPage);
                ++checked;
                ASSERT_EQ(shown, inked(pen.dash, s))
                    << "row " << place.row + 1 << ", column " << place.column + 1 << ", " << s
                    << " mm along a stroke at " << p.x << "," << p.y;
            }
        }
    EXPECT_GT(checked, 2000);
}

TEST(Tile, NeighboursShareTheirMarksAndEachPageNamesItsPlace) {
    const paper::Sheet sheet{420, 594, {}, {}};
    const paper::Document document = paper::tile(sheet, kA4);
    const std::vector<Placed> pages = placed(document, sheet, kA4);
    // Each page's marks (the centres of their circles) where the sheet has them.
    std::vector<std::vector<Point>> marks;
    for (const Placed &place : pages) {
        std::vector<Point> at;
        std::vector<std::string> names;
        for (const paper::Shape &s : place.page->shapes) {
            if (const auto *c = std::get_if<Circle>(&s.geometry)) {
                EXPECT_DOUBLE_EQ(c->radius, paper::kMarkRadius);
                at.push_back({c->centre.x - place.shift.x, c->centre.y - place.shift.y});
            }
            if (const auto *t = std::get_if<Text>(&s.geometry)) {
                names.push_back(t->text);
                // In the band below the window.
                EXPECT_NEAR(t->centre.y - place.shift.y, place.window.bottom + paper::kTileBand / 2,
                            1e-9);
            }
        }
        EXPECT_EQ(names, std::vector<std::string>{"row " + std::to_string(place.row + 1) +
                                                  ", column " + std::to_string(place.column + 1)});
        marks.push_back(at);
    }
    auto shared = [](const std::vector<Point> &a, const std::vector<Point> &b) {
        int n = 0;
        for (const Point p : a)
            for (const Point q : b)
                n += std::hypot(p.x - q.x, p.y - q.y) < 1e-9;
        return n;
    };
    // Across: both ends of the overlap, above and below the window (4);
    // down: both ends, left and right (4). A corner page of 3 x 3 has one
    // neighbour each way, the middle one four.
    const long columns = pages.back().column + 1;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].column + 1 < columns) {
            EXPECT_EQ(shared(marks[i], marks[i + 1]), 4) << i;
        }
        if (i + columns < pages.size()) {
            EXPECT_EQ(shared(marks[i], marks[i + columns]), 4) << i;
        }
    }
    EXPECT_EQ(marks[0].size(), 8u);  // two boundaries each way, in two bands
    EXPECT_EQ(marks[4].size(), 16u); // four each way
}

TEST(ClipArc, KeepsThePartsInsideRunningTheArcsWay) {
    const Rect clip{0, 0, 100, 100};
    // A circle about the corner: the quarter inside, from 270 to 360.
    const auto corner = paper::clipArc({{0, 0}, 10, 0, 360}, clip);
    ASSERT_EQ(corner.size(), 1u);
    const Arc quarter = std::get<Arc>(corner[0]);
    EXPECT_NEAR(quarter.start, 270, 1e-9);
    EXPECT_NEAR(quarter.sweep, 90, 1e-9);
    // Clockwise across the top edge: leaves and comes back, two parts in
    // the arc's own order and direction.
    const auto parts = paper::clipArc({{50, 5}, 20, 180, -360}, clip);
    ASSERT_EQ(parts.size(), 2u);
    for (const Geometry &g : parts)
        EXPECT_LT(std::get<Arc>(g).sweep, 0);
    EXPECT_NEAR(std::get<Arc>(parts[0]).start, 180, 1e-9);
    EXPECT_TRUE(paper::clipArc({{500, 500}, 10, 0, 360}, clip).empty());
}

} // namespace
