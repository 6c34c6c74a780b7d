// The special papers checked on their listings against their formulas,
// worked out here: the Smith chart's circles and arcs, the probability and
// Weibull rules and decades, the ternary triangle's three families; and
// their labels, which never overlap and stay inside the margins.
#include "paper/labels.h"
#include "paper/write/helvetica.h"
#include "tests/paper/axis_fit.h"
#include "tests/paper/ink_check.h"
#include "tests/paper/kind_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

// ----------------------------------------------------------------- Smith

struct Stroke {
    double cx, cy, r, start, sweep; // sweep 360 for a circle
    std::string level;
    std::pair<double, double> at(double t) const {
        const double a = (start + t * sweep) * std::numbers::pi / 180;
        return {cx + r * std::cos(a), cy - r * std::sin(a)};
    }
};

std::vector<Stroke> curves(const listing::Page &page) {
    std::vector<Stroke> out;
    for (const auto &s : page.shapes) {
        if (s.type == "circle") out.push_back({s.v[0], s.v[1], s.v[2], 0, 360, s.level});
        if (s.type == "arc") out.push_back({s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.level});
    }
    return out;
}

// The pieces of the circle about (cx, cy) of radius r.
std::vector<Stroke> piecesOf(const std::vector<Stroke> &all, double cx, double cy, double r) {
    std::vector<Stroke> out;
    for (const Stroke &s : all)
        if (std::hypot(s.cx - cx, s.cy - cy) < kFormula && std::fabs(s.r - r) < kFormula)
            out.push_back(s);
    return out;
}

TEST(Smith, CirclesAndArcsLieWhereTheFormulasPutThemInsideTheChart) {
    const auto page = makeListing("smith", {{"diameter", "150mm"}, {"labels", "1"}});
    const auto all = curves(page);
    const double R = 75, cx = 105, cy = 148.5; // centred on A4
    ASSERT_EQ(piecesOf(all, cx, cy, R).size(), 1u) << "the rim";
    for (double v : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        SCOPED_TRACE(v);
        // Resistance: a circle through the chart's right end.
        const auto r = piecesOf(all, cx + R * v / (1 + v), cy, R / (1 + v));
        ASSERT_FALSE(r.empty());
        for (const Stroke &s : r)
            EXPECT_EQ(s.level, "major");
        // Reactance of both signs: arcs from the rim to the chart's right end.
        for (double x : {v, -v}) {
            SCOPED_TRACE(x);
            const auto arcs = piecesOf(all, cx + R, cy - R / x, R / std::fabs(x));
            ASSERT_FALSE(arcs.empty());
            bool fromRim = false, toEnd = false;
            for (const Stroke &s : arcs) {
                EXPECT_EQ(s.level, "major");
                EXPECT_LT(s.sweep, 360);
                for (double t : {0.0, 1.0}) {
                    const auto [px, py] = s.at(t);
                    fromRim = fromRim || std::fabs(std::hypot(px - cx, py - cy) - R) < kFormula;
                    toEnd = toEnd || std::hypot(px - (cx + R), py - cy) < kFormula;
                }
            }
            EXPECT_TRUE(fromRim && toEnd);
        }
    }
    // Every curve stays inside the chart.
    for (const Stroke &s : all)
        for (double t = 0; t <= 1; t += 0.01) {
            const auto [px, py] = s.at(t);
            ASSERT_LE(std::hypot(px - cx, py - cy), R + kFormula)
                << "a curve about " << s.cx << "," << s.cy << " radius " << s.r;
        }
    // Each of them labelled, on the real axis and by the rim.
    std::vector<std::string> texts;
    for (const auto &t : page.of("text"))
        texts.push_back(t.text);
    for (const char *word : {"0.2", "0.5", "1", "2", "5", "j0.2", "j1", "-j5", "j5", "-j0.5"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), word), texts.end()) << word;
}

TEST(Smith, TheAdmittanceChartIsTheImpedanceChartTurnedHalfATurn) {
    const auto page = makeListing("smith", {{"admittance", "1"}}, 200, 200);
    const auto all = curves(page);
    const double cx = 100, cy = 100, R = 90;
    ASSERT_EQ(piecesOf(all, cx, cy, R).size(), 1u);
    for (double g : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        EXPECT_EQ(piecesOf(all, cx - R * g / (1 + g), cy, R / (1 + g)).size(), 1u) << g;
        for (double b : {g, -g})
            EXPECT_FALSE(piecesOf(all, cx - R, cy + R / b, R / g).empty()) << b;
    }
    EXPECT_EQ(page.of("text").size(), 0u) << "no labels unless asked";
}

// ----------------------------------------------- probability and Weibull

double probit(double percent) {
    return quantile(percent / 100);
}
double weibit(double percent) {
    return std::log(-std::log(1 - percent / 100));
}

TEST(Probability, RulesLieOnTheNormalScaleAndDecadesOnTheLogScale) {
    for (const Options &options :
         {Options{{"labels", "1"}}, Options{{"labels", "1"}, {"x", "log"}, {"cycles", "3"}},
          Options{{"labels", "1"}, {"y-from", "1"}, {"y-to", "99"}}}) {
        SCOPED_TRACE(describe(options));
        const auto page = makeListing("probability", options);
        const auto percents = expectOnOneMap(page, true, probit);
        ASSERT_FALSE(percents.empty());
        EXPECT_LE(percents.front(), 1);
        EXPECT_GE(percents.back(), 99);
        EXPECT_TRUE(std::count(percents.begin(), percents.end(), 50.0));
        if (options.size() == 3 && options[1].first == "x") {
            const auto decades =
                expectOnOneMap(page, false, [](double v) { return std::log10(v); });
            for (double d : {1.0, 10.0, 100.0, 1000.0})
                EXPECT_TRUE(std::count(decades.begin(), decades.end(), d)) << d;
        } else {
            expectOnOneMap(page, false, [](double v) { return v; });
        }
    }
}

TEST(Weibull, RulesLieOnTheWeibullScaleWith632Marked) {
    const auto page = makeListing("weibull", {{"labels", "1"}, {"cycles", "4"}, {"x-from", "10"}});
    const auto percents = expectOnOneMap(page, true, weibit);
    EXPECT_TRUE(std::count(percents.begin(), percents.end(), 63.2));
    EXPECT_LE(percents.front(), 1);
    EXPECT_GE(percents.back(), 99);
    const auto decades = expectOnOneMap(page, false, [](double v) { return std::log10(v); });
    for (double d : {10.0, 100.0, 1000.0, 1e4, 1e5})
        EXPECT_TRUE(std::count(decades.begin(), decades.end(), d)) << d;
    // The 63.2 percent line: dashed, across the grid.
    const AxisLines g = gridOf(page);
    int marked = 0;
    for (const auto &l : g.horizontal)
        if (!l.dash.empty()) {
            ++marked;
            EXPECT_NEAR(l.v[0], g.left, 1e-6);
            EXPECT_NEAR(l.v[2], g.right, 1e-6);
        }
    EXPECT_EQ(marked, 1);
}

TEST(Weibull, TheCharacteristicLifeLineLiesWhereLnOfMinusLnOfOneMinusFIsZero) {
    // The grid's top and bottom are the range's ends: the dashed line lies
    // where ln(-ln(1 - F)) = 0 between them, to a thousandth of a mm, on
    // A4 and on A0, whatever the range.
    struct Case {
        Options options;
        double width, height, from, to;
    };
    for (const Case &c :
         {Case{{}, 210, 297, 0.1, 99.9}, Case{{{"labels", "1"}}, 841, 1189, 0.1, 99.9},
          Case{{{"y-from", "1"}, {"y-to", "99"}, {"labels", "1"}}, 1189, 841, 1, 99},
          Case{{{"y-from", "0.001"}, {"y-to", "70"}}, 841, 1189, 0.001, 70}}) {
        SCOPED_TRACE(describe(c.options) + " on " + std::to_string(c.width));
        const auto page = makeListing("weibull", c.options, c.width, c.height);
        const AxisLines g = gridOf(page);
        const double expected =
            g.bottom - (0 - weibit(c.from)) / (weibit(c.to) - weibit(c.from)) * (g.bottom - g.top);
        std::vector<double> dashed;
        for (const auto &l : g.horizontal)
            if (!l.dash.empty()) dashed.push_back(l.v[1]);
        ASSERT_EQ(dashed.size(), 1u);
        EXPECT_NEAR(dashed[0], expected, 0.001);
        // Labelled 63.2 where there are labels.
        for (const auto &t : page.of("text")) {
            if (t.text.rfind("63.2", 0) == 0) {
                EXPECT_EQ(t.text, "63.2");
            }
        }
    }
}

// ---------------------------------------------------------------- ternary

class Ternary : public testing::TestWithParam<std::string> {};

TEST_P(Ternary, TenEqualStepsInThreeFamiliesEachReadOnItsSide) {
    const bool clockwise = GetParam() != "counterclockwise"; // the default
    Options options{{"labels", "1"}};
    if (!GetParam().empty()) options.push_back({"direction", GetParam()});
    const auto page = makeListing("ternary", options);
    auto length = [](const listing::Shape &l) {
        return std::hypot(l.v[2] - l.v[0], l.v[3] - l.v[1]);
    };
    // The ticks are the short lines; the triangle its three longest.
    std::vector<listing::Shape> lines, ticks;
    for (const auto &l : page.of("line"))
        (length(l) < 2 ? ticks : lines).push_back(l);
    std::vector<listing::Shape> sides = lines;
    std::sort(sides.begin(), sides.end(),
              [&](const auto &a, const auto &b) { return length(a) > length(b); });
    sides.resize(3);
    const double side = length(sides[0]);
    for (const auto &s : sides)
        EXPECT_NEAR(length(s), side, 0.01);
    auto distanceToSide = [](double px, double py, const listing::Shape &s) {
        const double dx = s.v[2] - s.v[0], dy = s.v[3] - s.v[1];
        const double t =
            std::clamp(((px - s.v[0]) * dx + (py - s.v[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(s.v[0] + t * dx - px, s.v[1] + t * dy - py);
    };
    // Lines by direction; each family's offsets across it.
    std::map<long, std::vector<double>> families;
    for (const auto &l : lines) {
        for (int end = 0; end < 2; ++end) {
            double nearest = 1e9;
            for (const auto &s : sides)
                nearest = std::min(nearest, distanceToSide(l.v[2 * end], l.v[2 * end + 1], s));
            EXPECT_LT(nearest, 0.01) << "a line ends off the triangle";
        }
        double d = std::atan2(-(l.v[3] - l.v[1]), l.v[2] - l.v[0]) * 180 / std::numbers::pi;
        d = std::fmod(d + 360, 180);
        const long key = std::lround(d) % 180;
        const double a = d * std::numbers::pi / 180;
        families[key].push_back(l.v[0] * std::sin(a) + l.v[1] * std::cos(a));
    }
    ASSERT_EQ(families.size(), 3u);
    EXPECT_TRUE(families.count(0) && families.count(60) && families.count(120));
    const double step = side * std::sqrt(3.0) / 2 / 10;
    for (auto &[direction, offsets] : families) {
        SCOPED_TRACE(direction);
        std::sort(offsets.begin(), offsets.end());
        ASSERT_EQ(offsets.size(), 10u); // nine lines and the side; the corner is the tenth step
        for (std::size_t i = 1; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i] - offsets[i - 1], step, 0.01);
    }

    // The corners: A the top, B the bottom left, C the bottom right.
    double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    for (const auto &s : sides)
        for (int k : {0, 2}) {
            top = std::min(top, s.v[k + 1]), bottom = std::max(bottom, s.v[k + 1]);
            left = std::min(left, s.v[k]), right = std::max(right, s.v[k]);
        }
    using P = std::pair<double, double>;
    const P a{(left + right) / 2, top}, b{left, bottom}, c{right, bottom};
    // Each part's scale runs along a side from the corner on the opposite
    // side to its own corner, read clockwise (B to A, C to B, A to C) or
    // counter-clockwise (C to A, A to B, B to C).
    struct Scale {
        P from, to;
    };
    const std::vector<Scale> scales = clockwise ? std::vector<Scale>{{b, a}, {c, b}, {a, c}}
                                                : std::vector<Scale>{{c, a}, {a, b}, {b, c}};
    ASSERT_EQ(ticks.size(), 3u * 11);
    for (const Scale &scale : scales) {
        for (int i = 0; i <= 10; ++i) {
            SCOPED_TRACE(i);
            const double t = i / 10.0;
            const P p{scale.from.first + t * (scale.to.first - scale.from.first),
                      scale.from.second + t * (scale.to.second - scale.from.second)};
            // A tick from p a millimetre out of the triangle along the
            // part's own lines: parallel to the side from `from` to the
            // third corner, the line where the part is 0.
            const P third = (scale.from != a && scale.to != a)   ? a
                            : (scale.from != b && scale.to != b) ? b
                                                                 : c;
            const double sx = third.first - scale.from.first, sy = third.second - scale.from.second;
            const listing::Shape *tick = nullptr;
            for (const auto &k : ticks) {
                const double kx = k.v[2] - k.v[0], ky = k.v[3] - k.v[1];
                // Listed to 1e-4 mm: parallel to a few ten-thousandths.
                if (std::hypot(k.v[0] - p.first, k.v[1] - p.second) < 0.01 &&
                    std::fabs(kx * sy - ky * sx) / std::hypot(sx, sy) / length(k) < 2e-4)
                    tick = &k;
            }
            ASSERT_TRUE(tick) << "no tick along the part's line at " << p.first << "," << p.second;
            const double ux = (tick->v[2] - tick->v[0]) / length(*tick),
                         uy = (tick->v[3] - tick->v[1]) / length(*tick);
            EXPECT_NEAR(length(*tick), 1, 0.01);
            for (const auto &s : sides)
                EXPECT_GT(distanceToSide(tick->v[2], tick->v[3], s), 0.5) << "outside";
            // Its number on the tick carried on.
            const std::string number = std::to_string(i * 10);
            bool labelled = false;
            for (const auto &text : page.of("text"))
                if (text.text == number) {
                    const double along = (text.v[0] - p.first) * ux + (text.v[1] - p.second) * uy;
                    const double off =
                        std::fabs((text.v[0] - p.first) * uy - (text.v[1] - p.second) * ux);
                    labelled = labelled || (along > 1 && off < 0.01);
                }
            EXPECT_TRUE(labelled) << number;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, Ternary, testing::Values("", "clockwise", "counterclockwise"),
                         [](const auto &info) {
                             return info.param.empty() ? std::string("byDefault") : info.param;
                         });

// ----------------------------------------------------------------- labels

struct LabelledCase {
    const char *kind;
    Options options;
    double width, height;
};
void PrintTo(const LabelledCase &c, std::ostream *os) {
    *os << c.kind << " " << describe(c.options) << " on " << c.width << "x" << c.height;
}

class Labels : public testing::TestWithParam<LabelledCase> {};

TEST_P(Labels, NeverOverlapAndStayInsideTheMargins) {
    const LabelledCase &c = GetParam();
    Options options = c.options;
    options.push_back({"labels", "1"});
    const auto page = makeListing(c.kind, options, c.width, c.height);
    const double margin = 10;
    struct Box {
        double left, top, right, bottom;
        std::string text;
    };
    std::vector<Box> boxes;
    for (const auto &t : page.of("text")) {
        // Helvetica's advance widths and capital height, worked out here.
        const double w = paper::helveticaWidth(paper::winAnsi(t.text)) * t.v[2];
        const double h = 0.718 * t.v[2];
        boxes.push_back({t.v[0] - w / 2, t.v[1] - h / 2, t.v[0] + w / 2, t.v[1] + h / 2, t.text});
    }
    ASSERT_GE(boxes.size(), 5u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box &a = boxes[i];
        const double listed = 1e-4; // the listing's last decimal
        EXPECT_GE(a.left, margin - listed) << a.text;
        EXPECT_GE(a.top, margin - listed) << a.text;
        EXPECT_LE(a.right, c.width - margin + listed) << a.text;
        EXPECT_LE(a.bottom, c.height - margin + listed) << a.text;
        for (std::size_t k = i + 1; k < boxes.size(); ++k) {
            const Box &b = boxes[k];
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                         b.top < a.bottom)
                << "'" << a.text << "' at " << a.left << "," << a.top << " overlaps '" << b.text
                << "' at " << b.left << "," << b.top;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Labels,
    testing::Values(LabelledCase{"smith", {{"admittance", "1"}}, 210, 297},
                    LabelledCase{"smith", {}, 90, 80},
                    LabelledCase{"probability", {{"x", "log"}, {"cycles", "5"}}, 148, 105},
                    LabelledCase{"probability", {{"label-size", "4mm"}}, 105, 148},
                    LabelledCase{"weibull", {}, 210, 297},
                    LabelledCase{"weibull", {{"y-from", "0.001"}}, 90, 70},
                    LabelledCase{"ternary", {{"divisions", "20"}}, 210, 297},
                    LabelledCase{"ternary", {{"divisions", "50"}}, 80, 60}),
    [](const auto &info) { return std::string(info.param.kind) + std::to_string(info.index); });

TEST(Labels, LinesGiveWayUnderALabel) {
    // A line, a circle and an arc through a box: cut away inside it only.
    paper::Sheet sheet{100, 100, {}, {}};
    const paper::Pen pen;
    sheet.add(paper::Line{{0, 50}, {100, 50}}, pen);
    sheet.add(paper::Circle{{50, 40}, 10}, pen);
    sheet.add(paper::Arc{{50, 60}, 10, 0, 180}, pen);
    sheet.add(paper::Line{{0, 10}, {100, 10}}, pen); // clear of the box
    const paper::Rect box{45, 45, 55, 55};
    paper::clearUnder(sheet, {box});
    const auto page = listing::read(paper::listing({sheet})).at(0);
    double lineLength = 0;
    int untouched = 0;
    for (const auto &s : page.shapes) {
        if (s.type == "line") {
            lineLength += std::hypot(s.v[2] - s.v[0], s.v[3] - s.v[1]);
            untouched += s.v[1] == 10 && s.v[0] == 0 && s.v[2] == 100;
        }
        ink::walk(s, 0.05, false, [&](double x, double y) {
            EXPECT_FALSE(x > box.left + 1e-6 && x < box.right - 1e-6 && y > box.top + 1e-6 &&
                         y < box.bottom - 1e-6)
                << s.type << " at " << x << "," << y;
        });
    }
    EXPECT_EQ(untouched, 1);
    EXPECT_NEAR(lineLength, 100 + 90, 1e-6);
    // The circle's bottom and the arc's top reach into the box.
    double circle = 0, arc = 0;
    for (const auto &s : page.of("arc")) {
        (std::fabs(s.v[1] - 40) < 1e-9 ? circle : arc) += std::fabs(s.v[4]);
        EXPECT_NEAR(s.v[2], 10, 1e-9);
    }
    // Where |x - 50| < 5: 60 degrees of each.
    const double dip = 2 * std::asin(5.0 / 10) * 180 / std::numbers::pi;
    EXPECT_NEAR(circle, 360 - dip, 1e-6);
    EXPECT_NEAR(arc, 180 - dip, 1e-6);
}

} // namespace
