// Each kind's geometry, checked on its listing against what the paper
// should be, worked out here from the pitch, the sheet and the margin.
#include "tests/paper/kind_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace {

// Positions are compared in millimetres to this tolerance throughout.
constexpr double kTolerance = 0.01; // mm
// Used for row spacing in triangular lattices and for line spacing in isometric families.
const double kSin60 = std::sqrt(3.0) / 2;

// One listed line: its ends, its stroke width from v[4], and its level.
struct Segment {
    double x1, y1, x2, y2, width;
    std::string level;
    double length() const { return std::hypot(x2 - x1, y2 - y1); }
    // Direction in degrees, 0 <= d < 180, y up as seen.
    double direction() const {
        // y is negated because sheet y runs down. The result is folded into [0, 180) because a
        // line's direction does not depend on which end is first. Values within 1e-9 of 180 fold
        // to about 0, so nearly horizontal lines do not split into two families.
        double d = std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
        while (d < 0)
            d += 180;
        while (d >= 180 - 1e-9)
            d -= 180;
        return d;
    }
};

std::vector<Segment> segments(const listing::Page &page) {
    std::vector<Segment> out;
    for (const auto &s : page.of("line"))
        out.push_back({s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.level});
    return out;
}

// Lines by direction, in hundredths of a degree (rounded to whole degrees).
std::map<long, std::vector<Segment>> families(const std::vector<Segment> &lines) {
    std::map<long, std::vector<Segment>> out;
    for (const Segment &l : lines)
        out[std::lround(l.direction()) % 180 * 100].push_back(l);
    return out;
}

// The distance of a family's lines from the origin, across them, sorted.
std::vector<double> offsets(const std::vector<Segment> &family) {
    std::vector<double> out;
    for (const Segment &l : family) {
        // This projects onto the normal. A vertical line (a = 90) yields x1 and a horizontal one
        // (a = 0) yields y1, so differences between neighbours are perpendicular spacings.
        const double a = l.direction() * std::numbers::pi / 180;
        // The normal of direction (cos a, -sin a) on the sheet.
        out.push_back(l.x1 * std::sin(a) + l.y1 * std::cos(a));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Lines are checked at both ends; every other shape only at (v[0], v[1]). Each point must lie
// inside the margin, give or take kTolerance.
void expectInside(const listing::Page &page, double margin) {
    for (const auto &s : page.shapes) {
        const std::size_t points = s.type == "line" ? 2 : 1;
        for (std::size_t k = 0; k < points; ++k) {
            EXPECT_GE(s.v[2 * k], margin - kTolerance);
            EXPECT_LE(s.v[2 * k], page.width - margin + kTolerance);
            EXPECT_GE(s.v[2 * k + 1], margin - kTolerance);
            EXPECT_LE(s.v[2 * k + 1], page.height - margin + kTolerance);
        }
    }
}

// ------------------------------------------------------------------- dot

struct DotCase {
    Options options;
    double width, height, pitch, margin;
    bool triangular;
};
// Lets gtest name each parameter by its option text.
void PrintTo(const DotCase &c, std::ostream *os) {
    *os << describe(c.options);
}

class DotLattice : public testing::TestWithParam<DotCase> {};

// Checks the dot count, centring and margin, and that every dot is on the lattice. Default A4 at
// pitch 5 with margin 10 gives room 190 x 277, 56 rows of 39, and 2184 dots.
TEST_P(DotLattice, IsFullCentredAndThePitchApart) {
    const DotCase &c = GetParam();
    const listing::Page page = makeListing("dot", c.options, c.width, c.height);
    const auto dots = page.of("dot");
    ASSERT_FALSE(dots.empty());
    const double roomX = c.width - 2 * c.margin, roomY = c.height - 2 * c.margin;
    const double rowStep = c.triangular ? c.pitch * kSin60 : c.pitch;
    // The 1e-9 keeps exact fits whole. On letter paper, 190.5 / 6.35 is exactly 30 and must give
    // 31 dots, not 30.
    const long rows = static_cast<long>(std::floor(roomY / rowStep + 1e-9)) + 1;
    const long across = static_cast<long>(std::floor(roomX / c.pitch + 1e-9)) + 1;
    // Shifted rows start half a pitch in, so they may hold one fewer dot. At pitch 7 across 190:
    // 28 dots unshifted, 27 shifted.
    const long shifted =
        c.triangular ? static_cast<long>(std::floor((roomX - c.pitch / 2) / c.pitch + 1e-9)) + 1
                     : across;
    // Rows alternate starting with an unshifted one: (rows + 1) / 2 unshifted and rows / 2
    // shifted. For triangular pitch 7, 46 rows give 23 * 28 + 23 * 27 = 1265 dots.
    const long expected = (rows + 1) / 2 * across + rows / 2 * shifted;
    EXPECT_EQ(static_cast<long>(dots.size()), expected);

    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto &d : dots) {
        left = std::min(left, d.v[0]), right = std::max(right, d.v[0]);
        top = std::min(top, d.v[1]), bottom = std::max(bottom, d.v[1]);
    }
    EXPECT_NEAR((left + right) / 2, c.width / 2, kTolerance) << "centred across";
    EXPECT_NEAR((top + bottom) / 2, c.height / 2, kTolerance) << "centred down";
    expectInside(page, c.margin);

    // Every dot on the lattice: its row a whole number of steps from the
    // top, its place in the row whole pitches from the row's first dot,
    // and every row's first dot where the lattice puts it.
    std::map<long, std::vector<double>> byRow;
    for (const auto &d : dots) {
        // The row index is counted in row steps from the topmost dot. The millimetre tolerance is
        // divided by rowStep to express it in steps.
        const double steps = (d.v[1] - top) / rowStep;
        ASSERT_NEAR(steps, std::round(steps), kTolerance / rowStep);
        byRow[std::lround(steps)].push_back(d.v[0]);
    }
    EXPECT_EQ(static_cast<long>(byRow.size()), rows);
    for (auto &[row, xs] : byRow) {
        std::sort(xs.begin(), xs.end());
        const bool isShifted = c.triangular && row % 2 == 1;
        // left is the minimum x over all dots, which lies on an unshifted row. Shifted rows must
        // start half a pitch to its right.
        const double firstX = left + (isShifted ? c.pitch / 2 : 0);
        EXPECT_NEAR(xs.front(), firstX, kTolerance) << "row " << row;
        EXPECT_EQ(static_cast<long>(xs.size()), isShifted ? shifted : across) << "row " << row;
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], c.pitch, kTolerance) << "row " << row;
    }
}

// Inch options convert at 25.4 mm: 0.25in is 6.35 and 0.5in is 12.7. The last case is a landscape
// sheet with a 1cm margin.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DotLattice,
    testing::Values(
        DotCase{{}, 210, 297, 5, 10, false},
        DotCase{{{"pitch", "0.25in"}, {"margin", "0.5in"}}, 215.9, 279.4, 6.35, 12.7, false},
        DotCase{{{"pitch", "7mm"}, {"lattice", "triangular"}}, 210, 297, 7, 10, true},
        DotCase{{{"pitch", "10mm"}, {"lattice", "triangular"}, {"margin", "1cm"}},
                297,
                210,
                10,
                10,
                true}));

// Uses pitch 6 on the default sheet and compares every pair of dots.
TEST(DotLattice, TriangularNeighboursAreAllThePitchAway) {
    const listing::Page page = makeListing("dot", {{"pitch", "6mm"}, {"lattice", "triangular"}});
    const auto dots = page.of("dot");
    // An inner dot has six neighbours at the pitch, none nearer.
    std::size_t inner = 0;
    for (const auto &d : dots) {
        int near = 0;
        double nearest = 1e9;
        for (const auto &e : dots) {
            const double r = std::hypot(e.v[0] - d.v[0], e.v[1] - d.v[1]);
            // Skips the dot itself.
            if (r == 0) continue;
            nearest = std::min(nearest, r);
            near += std::fabs(r - 6) < kTolerance;
        }
        EXPECT_NEAR(nearest, 6, kTolerance);
        // Edge dots have fewer than six neighbours at the pitch, so only more than half of all
        // dots are required to be inner.
        inner += near == 6;
    }
    EXPECT_GT(inner, dots.size() / 2);
}

TEST(DotLattice, MajorDotsMakeALatticeNTimesAsCoarse) {
    // Every dot whose place from the first is a whole combination of the
    // coarse lattice's sides (N pitches across; N rows down, shifted N
    // half pitches in a triangular lattice) is major, larger and no other.
    struct Case {
        Options options;
        double pitch, minor, major;
        long every;
        bool triangular;
    };
    for (const Case &c : {Case{{{"major-every", "5"}}, 5, 0.5, 1, 5, false},
                          Case{{{"major-every", "4"},
                                {"lattice", "triangular"},
                                {"pitch", "6mm"},
                                {"major-dot", "1.2mm"}},
                               6,
                               0.5,
                               1.2,
                               4,
                               true},
                          Case{{{"major-every", "3"}, {"lattice", "triangular"}, {"dot", "0.8mm"}},
                               5,
                               0.8,
                               1.6,
                               3,
                               true}}) {
        SCOPED_TRACE(describe(c.options));
        const auto dots = makeListing("dot", c.options).of("dot");
        double left = 1e9, top = 1e9;
        for (const auto &d : dots)
            left = std::min(left, d.v[0]), top = std::min(top, d.v[1]);
        const double rowStep = c.triangular ? c.pitch * kSin60 : c.pitch;
        long majors = 0;
        for (const auto &d : dots) {
            // Coordinates are measured on the coarse lattice: rows in units of N row steps, and
            // across in units of N pitches after removing the triangular shear. Example with N = 4
            // and pitch 6: a dot one coarse row down and 12 mm right has shear 1 * 4 * 6 / 2 = 12,
            // so across is 0 and the dot is major.
            const double rows = (d.v[1] - top) / (c.every * rowStep);
            const double across =
                (d.v[0] - left - (c.triangular ? rows * c.every * c.pitch / 2 : 0)) /
                (c.every * c.pitch);
            const bool onCoarse = std::fabs(rows - std::round(rows)) < 1e-3 &&
                                  std::fabs(across - std::round(across)) < 1e-3;
            EXPECT_EQ(d.level, onCoarse ? "major" : "minor") << d.v[0] << "," << d.v[1];
            // v[2] is the dot's size. Major and minor dots must each have exactly their expected
            // size.
            EXPECT_NEAR(d.v[2], onCoarse ? c.major : c.minor, 1e-9);
            majors += onCoarse;
        }
        // More than 20 majors shows that the coarse lattice is actually there.
        EXPECT_GT(majors, 20);
    }
}

// ------------------------------------------------------------- isometric

struct IsometricCase {
    Options options;
    double pitch;
    double straight; // the direction of the straight family
    long every;      // --major-every, or 0
};
void PrintTo(const IsometricCase &c, std::ostream *os) {
    *os << describe(c.options);
}

class Isometric : public testing::TestWithParam<IsometricCase> {};

// Isometric lines form three families whose directions differ by 60 degrees. Neighbouring lines
// are pitch sin 60 apart, e.g. 4.33 mm at pitch 5, and the grid is centred and inside the margin.
// Majors, when asked for, are every Nth line.
TEST_P(Isometric, ThreeFamiliesSixtyDegreesApartAtPitchSin60) {
    const IsometricCase &c = GetParam();
    const listing::Page page = makeListing("isometric", c.options);
    const auto lines = segments(page);
    const auto byDirection = families(lines);
    ASSERT_EQ(byDirection.size(), 3u);
    std::set<long> directions;
    for (const auto &[d, family] : byDirection)
        directions.insert(d);
    const long s = std::lround(c.straight * 100);
    // The straight direction and the two at +60 and +120, folded mod 180. Straight 90 gives {9000,
    // 15000, 3000}; straight 0 gives {0, 6000, 12000}.
    EXPECT_EQ(directions, (std::set<long>{s % 18000, (s + 6000) % 18000, (s + 12000) % 18000}));
    for (const auto &[d, family] : byDirection) {
        // Every line of a family runs exactly that way: its ends are off
        // the exact direction by far less than the tolerance.
        for (const Segment &l : family) {
            // Length times the sine of the angular error is how far the far end strays sideways.
            // It must be under 0.001 mm, far tighter than the whole-degree grouping in families().
            const double off = (l.direction() - d / 100.0) * std::numbers::pi / 180;
            EXPECT_LT(l.length() * std::fabs(std::sin(off)), 0.001)
                << "direction " << l.direction();
        }
        const auto across = offsets(family);
        for (std::size_t i = 1; i < across.size(); ++i)
            ASSERT_NEAR(across[i] - across[i - 1], c.pitch * kSin60, kTolerance)
                << "family " << d / 100.0 << " between lines " << i - 1 << " and " << i;
    }
    // The margin is taken as 10 mm, since no case sets one.
    expectInside(page, 10);

    // The straight family spans the grid, and the grid is centred.
    const auto &straight = byDirection.at(s % 18000);
    double lo = 1e9, hi = -1e9;
    for (const Segment &l : straight) {
        // For the vertical straight family the spread is across x; for the horizontal one, down y.
        // The midpoint must be the A4 middle, 105 or 148.5.
        const double x = c.straight == 90 ? l.x1 : l.y1;
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
    EXPECT_NEAR((lo + hi) / 2, c.straight == 90 ? 105 : 148.5, kTolerance);

    if (c.every == 0) {
        for (const Segment &l : lines)
            EXPECT_EQ(l.level, "minor");
        return;
    }
    // Major lines: every Nth of each family, N x pitch sin 60 apart, and
    // the three families' majors meet at common points.
    for (const auto &[d, family] : byDirection) {
        std::vector<Segment> majors;
        for (const Segment &l : family)
            if (l.level == "major") majors.push_back(l);
        ASSERT_GE(majors.size(), 2u);
        EXPECT_GT(majors[0].width, family[0].width);
        const auto across = offsets(majors);
        for (std::size_t i = 1; i < across.size(); ++i)
            EXPECT_NEAR(across[i] - across[i - 1], c.every * c.pitch * kSin60, kTolerance);
        // Counts the lines whose offset is a whole multiple of N spacings from the first major.
        // That count must equal the number of majors, so no line on the coarse step is minor.
        const auto all = offsets(family);
        EXPECT_EQ(static_cast<long>(majors.size()),
                  std::count_if(all.begin(), all.end(), [&](double o) {
                      const double k = (o - across[0]) / (c.pitch * kSin60);
                      return std::fabs(k / c.every - std::round(k / c.every)) < 1e-3;
                  }));
    }
}

// 0.5in is 12.7 mm. The last case gives two line widths.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Isometric,
    testing::Values(IsometricCase{{}, 5, 90, 0},
                    IsometricCase{{{"pitch", "7mm"}, {"major-every", "5"}}, 7, 90, 5},
                    IsometricCase{{{"pitch", "0.5in"}, {"orientation", "horizontal"}}, 12.7, 0, 0},
                    IsometricCase{{{"pitch", "4mm"},
                                   {"orientation", "horizontal"},
                                   {"major-every", "3"},
                                   {"line-width", "0.1mm,0.3mm"}},
                                  4,
                                  0,
                                  3}));

// Uses pitch 9, so the straight family is vertical. The box is spanned by those vertical lines.
TEST(Isometric, LinesAreCutExactlyAtTheGridsEdge) {
    // The slanted lines end on the outermost straight lines or on the
    // grid's top and bottom, never short of them or beyond.
    const listing::Page page = makeListing("isometric", {{"pitch", "9mm"}});
    const auto lines = segments(page);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const Segment &l : lines)
        if (l.direction() == 90) {
            left = std::min(left, l.x1), right = std::max(right, l.x1);
            top = std::min({top, l.y1, l.y2}), bottom = std::max({bottom, l.y1, l.y2});
        }
    for (const Segment &l : lines) {
        if (l.direction() == 90) continue;
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            // A slanted end counts as cut correctly if it lies on any of the box's four edges.
            const bool onEdge =
                std::fabs(x - left) < kTolerance || std::fabs(x - right) < kTolerance ||
                std::fabs(y - top) < kTolerance || std::fabs(y - bottom) < kTolerance;
            EXPECT_TRUE(onEdge) << x << "," << y;
        }
    }
}

// ------------------------------------------------------------------- hex

class Hex : public testing::TestWithParam<std::string> {};

// Uses a pitch of 6 in both orientations. Each edge must be one pitch long and listed once.
// Corners must be shared by two or three edges, the edges must run in three directions, and the
// grid must be centred.
TEST_P(Hex, EdgesArePitchLongShareCornersAndRunThreeWays) {
    const bool pointy = GetParam() == "pointy";
    const double pitch = 6;
    const listing::Page page = makeListing("hex", {{"pitch", "6mm"}, {"orientation", GetParam()}});
    const auto lines = segments(page);
    ASSERT_GT(lines.size(), 100u);
    // Corners are keyed by rounding to hundredths of a millimetre, so ends computed separately for
    // adjoining edges coincide.
    std::map<std::pair<long, long>, int> corners; // by hundredths of a mm
    auto key = [](double x, double y) {
        return std::pair{std::lround(x * 100), std::lround(y * 100)};
    };
    std::set<std::pair<std::pair<long, long>, std::pair<long, long>>> edges;
    for (const Segment &l : lines) {
        EXPECT_NEAR(l.length(), pitch, kTolerance);
        ++corners[key(l.x1, l.y1)];
        ++corners[key(l.x2, l.y2)];
        auto a = key(l.x1, l.y1), b = key(l.x2, l.y2);
        // minmax orders the two ends, so an edge listed in either direction has the same key.
        // insert().second is false on a repeat.
        EXPECT_TRUE(edges.insert(std::minmax(a, b)).second) << "an edge ruled twice";
    }
    // Every corner joins two edges (on the outside) or three, never one:
    // the edges meet at shared corners.
    std::size_t inner = 0;
    for (const auto &[corner, count] : corners) {
        EXPECT_TRUE(count == 2 || count == 3) << corner.first << "," << corner.second;
        inner += count == 3;
    }
    EXPECT_GT(inner, corners.size() / 2);
    std::set<long> directions;
    for (const auto &[d, family] : families(lines))
        directions.insert(d);
    // Pointy hexagons have edges at 30, 90 and 150 degrees; flat ones at 0, 60 and 120.
    EXPECT_EQ(directions,
              pointy ? (std::set<long>{3000, 9000, 15000}) : (std::set<long>{0, 6000, 12000}));
    expectInside(page, 10);
    // Centred: the corners' extent about the sheet's middle.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const Segment &l : lines) {
        left = std::min({left, l.x1, l.x2}), right = std::max({right, l.x1, l.x2});
        top = std::min({top, l.y1, l.y2}), bottom = std::max({bottom, l.y1, l.y2});
    }
    EXPECT_NEAR((left + right) / 2, 105, kTolerance);
    EXPECT_NEAR((top + bottom) / 2, 148.5, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Hex, testing::Values("flat", "pointy"));

// ----------------------------------------------------------------- lined

TEST(Lined, RulesArePitchApartAcrossTheAreaWithTheMarginLine) {
    // A4 with a 10 mm margin. The rules span x 10..200, and the single vertical line is the margin
    // line from y 10 to 287.
    const listing::Page page =
        makeListing("lined", {{"pitch", "7.1mm"}, {"margin-line", "32mm"}, {"major-every", "4"}});
    std::vector<double> ys;
    int margins = 0;
    for (const Segment &l : segments(page)) {
        // An exact x1 == x2 picks out the vertical margin line; the rules are horizontal.
        if (l.x1 == l.x2) {
            EXPECT_NEAR(l.x1, 32, kTolerance) << "the margin line where it was asked";
            EXPECT_NEAR(std::min(l.y1, l.y2), 10, kTolerance);
            EXPECT_NEAR(std::max(l.y1, l.y2), 287, kTolerance);
            ++margins;
            continue;
        }
        EXPECT_NEAR(l.y1, l.y2, 1e-9);
        EXPECT_NEAR(std::min(l.x1, l.x2), 10, kTolerance);
        EXPECT_NEAR(std::max(l.x1, l.x2), 200, kTolerance);
        ys.push_back(l.y1);
    }
    EXPECT_EQ(margins, 1);
    std::sort(ys.begin(), ys.end());
    // floor(277 / 7.1) + 1 = floor(39.01) + 1 = 40 rules.
    ASSERT_EQ(static_cast<long>(ys.size()), static_cast<long>(std::floor(277 / 7.1)) + 1);
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i] - ys[i - 1], 7.1, kTolerance);
    EXPECT_NEAR((ys.front() + ys.back()) / 2, 148.5, kTolerance);
    // Every fourth rule from the top is major.
    for (const Segment &l : segments(page))
        if (l.y1 == l.y2) {
            // Indexes the rule from the top one, so rules 0, 4, 8 and so on must be major.
            const long index = std::lround((l.y1 - ys.front()) / 7.1);
            EXPECT_EQ(l.level, index % 4 == 0 ? "major" : "minor") << "rule " << index;
        }
}

TEST(Lined, AMidlineHalfwayBetweenEachTwoRulesAndAHeaderAboveTheFirst) {
    struct Case {
        Options options;
        double pitch, header; // header < 0: none, the rules centred
        bool midline;
    };
    for (const Case &c :
         {Case{{{"midline", "1"}}, 8, -1, true},
          Case{{{"header", "40mm"}, {"pitch", "7mm"}}, 7, 40, false},
          Case{{{"header", "1in"}, {"midline", "1"}, {"pitch", "12mm"}}, 12, 25.4, true}}) {
        SCOPED_TRACE(describe(c.options));
        // Dashed lines are read as midlines and solid ones as rules.
        const listing::Page page = makeListing("lined", c.options);
        std::vector<double> rules, midlines;
        for (const auto &l : page.of("line")) {
            EXPECT_NEAR(l.v[1], l.v[3], 1e-9);
            (l.dash.empty() ? rules : midlines).push_back(l.v[1]);
        }
        std::sort(rules.begin(), rules.end());
        std::sort(midlines.begin(), midlines.end());
        // A header takes its height from the room, and the first rule sits at margin plus header.
        // Example with header 40 and pitch 7: room 237, floor(33.86) + 1 = 34 rules, the first at
        // 50 mm.
        const double room = 277 - std::max(0.0, c.header);
        ASSERT_EQ(static_cast<long>(rules.size()),
                  static_cast<long>(std::floor(room / c.pitch + 1e-9)) + 1);
        if (c.header >= 0) {
            EXPECT_NEAR(rules.front(), 10 + c.header, kTolerance) << "the header's height";
        } else {
            EXPECT_NEAR((rules.front() + rules.back()) / 2, 148.5, kTolerance);
        }
        if (!c.midline) {
            EXPECT_TRUE(midlines.empty());
            continue;
        }
        // Exactly one midline per gap between rules, at its middle.
        ASSERT_EQ(midlines.size(), rules.size() - 1);
        for (std::size_t i = 0; i < midlines.size(); ++i)
            EXPECT_NEAR(midlines[i], (rules[i] + rules[i + 1]) / 2, kTolerance);
    }
}

// ----------------------------------------------------------------- staff

struct StaffCase {
    Options options;
    double pitch, gap;
    long lines, staves;
    bool grand;
};
void PrintTo(const StaffCase &c, std::ostream *os) {
    *os << describe(c.options);
}

class Staff : public testing::TestWithParam<StaffCase> {};

// Staves are made of lines a pitch apart and separated by the gap, then centred. Plain staves run
// from the left margin. Grand staves are joined in pairs and braced instead.
TEST_P(Staff, StavesOfTheirLinesAPitchApartAndTheGapBetween) {
    const StaffCase &c = GetParam();
    const listing::Page page = makeListing("staff", c.options);
    std::vector<double> ys;
    std::vector<Segment> joins;
    double staffLeft = 1e9;
    for (const Segment &l : segments(page)) {
        // Vertical lines are the grand-staff joins and the brace's straight parts; all the rest
        // are staff lines.
        if (l.x1 == l.x2) {
            joins.push_back(l);
            continue;
        }
        EXPECT_NEAR(l.y1, l.y2, 1e-9);
        EXPECT_NEAR(std::max(l.x1, l.x2), 200, kTolerance) << "to the right margin";
        staffLeft = std::min({staffLeft, l.x1, l.x2});
        ys.push_back(l.y1);
    }
    std::sort(ys.begin(), ys.end());
    // Staves: runs of lines a pitch apart.
    std::vector<std::vector<double>> staves;
    for (double y : ys) {
        // A new staff begins whenever the step down exceeds a pitch (plus tolerance).
        if (staves.empty() || y - staves.back().back() > c.pitch + kTolerance) staves.push_back({});
        staves.back().push_back(y);
    }
    ASSERT_EQ(static_cast<long>(staves.size()), c.staves);
    for (std::size_t s = 0; s < staves.size(); ++s) {
        ASSERT_EQ(static_cast<long>(staves[s].size()), c.lines) << "staff " << s;
        for (std::size_t k = 1; k < staves[s].size(); ++k)
            EXPECT_NEAR(staves[s][k] - staves[s][k - 1], c.pitch, kTolerance);
        if (s > 0) {
            EXPECT_NEAR(staves[s].front() - staves[s - 1].back(), c.gap, kTolerance)
                << "the gap above staff " << s;
        }
    }
    EXPECT_NEAR((ys.front() + ys.back()) / 2, 148.5, kTolerance) << "centred down the sheet";
    expectInside(page, 10);
    if (!c.grand) {
        EXPECT_TRUE(joins.empty());
        EXPECT_TRUE(page.of("arc").empty());
        EXPECT_NEAR(staffLeft, 10, kTolerance) << "from the left margin";
        return;
    }
    // Grand staves: each pair joined at the staves' left end from its top
    // line to its bottom one, with a brace of four quarter circles left
    // of that line, as tall as the pair.
    ASSERT_EQ(static_cast<long>(joins.size()), c.staves / 2 * 3) << "a line and a brace's two";
    // Each pair has three vertical lines: its join and two belonging to the brace.
    std::size_t pair = 0;
    for (const Segment &l : joins) {
        // Only verticals at the staves' left end are joins; the brace's lines lie further left.
        if (std::fabs(l.x1 - staffLeft) > kTolerance) continue;
        const auto &upper = staves.at(2 * pair), &lower = staves.at(2 * pair + 1);
        EXPECT_NEAR(std::min(l.y1, l.y2), upper.front(), kTolerance);
        EXPECT_NEAR(std::max(l.y1, l.y2), lower.back(), kTolerance);
        ++pair;
    }
    EXPECT_EQ(static_cast<long>(pair), c.staves / 2);
    const auto arcs = page.of("arc");
    ASSERT_EQ(static_cast<long>(arcs.size()), c.staves / 2 * 4);
    for (const auto &a : arcs) {
        // Each arc is a quarter circle (sweep ±90). Its start, middle and end points, at angles in
        // degrees measured with x = cx + r cos, must lie left of the staves.
        EXPECT_NEAR(std::fabs(a.v[4]), 90, 1e-6);
        for (double t : {0.0, 0.5, 1.0}) {
            const double angle = (a.v[3] + t * a.v[4]) * std::numbers::pi / 180;
            EXPECT_LT(a.v[0] + a.v[2] * std::cos(angle), staffLeft) << "the brace left of them";
        }
        EXPECT_EQ(a.level, "major");
    }
}

// n staves of 4 spaces plus n - 1 gaps must fit in 277 mm. At pitch 2 with gap 8: 16n - 8 <= 277
// gives n = 17. At pitch 2.5 with gap 10: n = 287 / 20 = 14. Four-line grand staves use 6 mm
// staves and 10 mm gaps: 17 fit, rounded down to 16.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Staff,
    testing::Values(
        // As many as fit: n staves of 4 spaces with n - 1 gaps of 4 spaces.
        StaffCase{{}, 2, 8, 5, static_cast<long>(std::floor((277 + 8) / 16.0)), false},
        StaffCase{{{"pitch", "2.5mm"}}, 2.5, 10, 5, static_cast<long>((277 + 10) / 20), false},
        StaffCase{{{"lines", "6"}, {"pitch", "3mm"}, {"staves", "6"}, {"staff-gap", "12mm"}},
                  3,
                  12,
                  6,
                  6,
                  false},
        StaffCase{{{"staves", "3"}, {"staff-gap", "0.5in"}}, 2, 12.7, 5, 3, false},
        // Bass tablature, paired: 6 mm staves and 10 mm gaps, an even
        // number of those that fit.
        StaffCase{{{"lines", "4"}, {"grand", "1"}, {"staff-gap", "10mm"}},
                  2,
                  10,
                  4,
                  static_cast<long>((277 + 10) / 16) / 2 * 2,
                  true},
        StaffCase{{{"grand", "1"}, {"staves", "4"}, {"pitch", "1.75mm"}}, 1.75, 7, 5, 4, true}));

} // namespace
