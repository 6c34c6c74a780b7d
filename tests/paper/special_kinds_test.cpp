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

TEST(Smith, ResistanceCirclesAndReactanceArcsAt20And50) {
    const auto all = curves(makeListing("smith", {{"diameter", "150mm"}}));
    const double R = 75, cx = 105, cy = 148.5;
    for (double v : {10.0, 20.0, 50.0}) {
        SCOPED_TRACE(v);
        // Whole circles through the right end, and arcs from the rim to it.
        const auto r = piecesOf(all, cx + R * v / (1 + v), cy, R / (1 + v));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].sweep, 360);
        for (double x : {v, -v}) {
            const auto arcs = piecesOf(all, cx + R, cy - R / x, R / v);
            ASSERT_EQ(arcs.size(), 1u) << x;
            for (double t : {0.0, 1.0}) {
                const auto [px, py] = arcs[0].at(t);
                const double fromCentre = std::hypot(px - cx, py - cy);
                EXPECT_TRUE(std::fabs(fromCentre - R) < kFormula ||
                            std::hypot(px - (cx + R), py - cy) < kFormula)
                    << "an end of the " << x << " arc at " << px << "," << py;
            }
        }
    }
}

// A text's angle about (cx, cy) in degrees, 0 to 360 counter-clockwise
// from the right as seen, and its distance.
double angleOf(const listing::Shape &t, double cx, double cy) {
    const double a = std::atan2(-(t.v[1] - cy), t.v[0] - cx) * 180 / std::numbers::pi;
    return std::fmod(a + 360, 360);
}
double degreesApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360);
    return std::min(d, 360 - d);
}

TEST(Smith, RingsOfWavelengthsAndOfTheReflectionCoefficientsAngle) {
    const auto page = makeListing("smith", {{"wavelengths", "1"}, {"diameter", "140mm"}});
    const double R = 70, cx = 105;
    // The chart is centred with its rings and key: its rim is the circle
    // of radius R.
    double cy = 0;
    for (const auto &c : page.of("circle"))
        if (std::fabs(c.v[2] - R) < 1e-9 && std::fabs(c.v[0] - cx) < 1e-9) cy = c.v[1];
    ASSERT_GT(cy, 0);
    // The rings' circles: every circle about the centre beyond the rim.
    std::vector<double> radii;
    for (const auto &c : page.of("circle"))
        if (std::hypot(c.v[0] - cx, c.v[1] - cy) < 1e-9 && c.v[2] > R + 1e-6)
            radii.push_back(c.v[2]);
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 3u) << "three rings' outer circles";
    // Each number lies on the ray through its value's angle, in its ring.
    std::map<std::string, std::vector<std::pair<double, double>>> at; // text: (angle, radius)
    int numbers[3] = {0, 0, 0};
    const std::string plusMinus180 = "\u00b1180";
    for (const auto &t : page.of("text")) {
        const double r = std::hypot(t.v[0] - cx, t.v[1] - cy);
        if (r < R || (t.text != plusMinus180 &&
                      t.text.find_first_not_of("0123456789.-") != std::string::npos))
            continue; // the chart's own labels, and the rings' key under them
        const int ring = r < radii[0] ? 0 : r < radii[1] ? 1 : 2;
        ASSERT_LT(r, radii[2]) << t.text;
        ++numbers[ring];
        const double angle = angleOf(t, cx, cy);
        at[t.text].push_back({angle, r});
        if (ring == 0) {
            const double value = t.text == plusMinus180 ? 180 : std::stod(t.text);
            EXPECT_LT(degreesApart(angle, value), 1e-3) << t.text;
        } else {
            const double d = std::stod(t.text);
            const double expected = ring == 1 ? 180 + 720 * d : 180 - 720 * d;
            EXPECT_LT(degreesApart(angle, expected), 1e-3) << t.text << " in ring " << ring;
        }
    }
    EXPECT_EQ(numbers[0], 36) << "every 10 degrees";
    EXPECT_EQ(numbers[1], 50) << "every 0.01 wavelength";
    EXPECT_EQ(numbers[2], 50) << "every 0.01 wavelength";
    // 0.25 toward the generator and the load alike beside the right end,
    // the outer ring's beyond the middle one's.
    ASSERT_EQ(at["0.25"].size(), 2u);
    for (const auto &[angle, r] : at["0.25"])
        EXPECT_LT(degreesApart(angle, 0), 1e-3);
    // 0.125 toward the generator at the top: the outermost tick straight
    // above the centre starts on the outer ring's inner circle.
    const listing::Shape *top = nullptr;
    const auto lines = page.of("line");
    for (const auto &l : lines)
        if (std::fabs(l.v[0] - cx) < 1e-4 && std::fabs(l.v[2] - cx) < 1e-4 && l.v[1] < cy &&
            (!top || l.v[1] < top->v[1]))
            top = &l;
    ASSERT_TRUE(top);
    EXPECT_NEAR(cy - std::max(top->v[1], top->v[3]), radii[1], 1e-3);
    // The ticks between: the middle one of 0.12 to 0.13 at 0.125, finer
    // every 0.001 wavelength on a chart this large.
    EXPECT_NEAR(std::fabs(top->v[3] - top->v[1]), 0.45 * 2.5, 1e-3);
}

// The admittance colour, as the kind's default.
const paper::Rgb kAdmittance{0x2f, 0x6f, 0xd0};

TEST(Smith, EachChartsRimLabelsWhereItsArcsMeetTheRim) {
    for (bool rings : {false, true}) {
        SCOPED_TRACE(rings ? "with the rings" : "alone");
        Options options{{"admittance", "1"}, {"labels", "1"}, {"diameter", "130mm"}};
        if (rings) options.push_back({"wavelengths", "1"});
        const paper::Sheet sheet = makeSheet("smith", options);
        const double R = 65, cx = 105;
        double cy = 0;
        for (const auto &s : sheet.shapes)
            if (const auto *c = std::get_if<paper::Circle>(&s.geometry))
                if (std::fabs(c->radius - R) < 1e-9) cy = c->centre.y;
        ASSERT_GT(cy, 0);
        int admittance = 0, impedance = 0;
        for (const auto &s : sheet.shapes) {
            const auto *t = std::get_if<paper::Text>(&s.geometry);
            if (!t || t->text.find('j') == std::string::npos) continue;
            const bool isY = sheet.penOf(s).color == kAdmittance;
            // jx at the reflection coefficient of jx; the admittance
            // chart's jb half a turn on.
            const double x = std::stod(t->text.substr(0, t->text.find('j')) + "1") *
                             std::stod(t->text.substr(t->text.find('j') + 1));
            double gx = (x * x - 1) / (x * x + 1), gy = 2 * x / (x * x + 1);
            if (isY) gx = -gx, gy = -gy;
            const double dx = t->centre.x - cx, dy = -(t->centre.y - cy);
            EXPECT_NEAR(dx * gy - dy * gx, 0, 1e-3) << t->text << " on the ray of its value";
            EXPECT_GT(dx * gx + dy * gy, 0) << t->text;
            const bool inside = std::hypot(dx, dy) < R;
            EXPECT_EQ(inside, isY || rings) << t->text;
            (isY ? admittance : impedance) += 1;
        }
        EXPECT_GE(admittance, 20) << "the susceptances labelled";
        EXPECT_GE(impedance, 20);
        // The conductances on the real axis, in their colour too.
        int conductances = 0;
        for (const auto &s : sheet.shapes)
            if (const auto *t = std::get_if<paper::Text>(&s.geometry))
                conductances += sheet.penOf(s).color == kAdmittance &&
                                t->text.find('j') == std::string::npos && t->centre.y > cy;
        EXPECT_GE(conductances, 10);
    }
}

TEST(Smith, RulersTicksLieAtTheirFormulasRadii) {
    const auto page =
        makeListing("smith", {{"scales", "1"}, {"diameter", "150mm"}, {"labels", "1"}});
    const double R = 75, cx = 105;
    // The rulers under the rim labels, which all stay.
    for (const char *rim : {"-j0.8", "-j0.9", "-j1", "-j1.2"})
        EXPECT_TRUE(std::any_of(page.shapes.begin(), page.shapes.end(),
                                [&](const listing::Shape &t) { return t.text == rim; }))
            << rim;
    struct Ruler {
        std::string name;
        std::function<double(double)> at; // fraction of the radius
    };
    const Ruler rulers[] = {
        {"SWR", [](double s) { return (s - 1) / (s + 1); }},
        {"return loss, dB", [](double l) { return std::pow(10.0, -l / 20); }},
        {"reflection coefficient", [](double g) { return g; }},
    };
    // The rulers: lines R long from under the centre rightwards, their
    // names left of them, top down in this order.
    std::vector<double> ys;
    for (const auto &l : page.of("line"))
        if (std::fabs(l.v[1] - l.v[3]) < 1e-9 && std::fabs(l.v[0] - cx) < 1e-4 &&
            std::fabs(l.v[2] - (cx + R)) < 1e-4)
            ys.push_back(l.v[1]);
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rulers[i].name);
        const double y = ys[i], next = i + 1 < 3 ? ys[i + 1] : 1e9;
        bool named = false;
        int checked = 0;
        for (const auto &t : page.of("text")) {
            if (std::fabs(t.v[1] - y) < 1e-4 && t.v[0] < cx)
                named = named || t.text == rulers[i].name;
            if (t.v[1] <= y || t.v[1] >= next - 1 ||
                t.text.find_first_not_of("0123456789.") != std::string::npos)
                continue;
            // The number's tick: down from the ruler's line at the
            // formula's radius.
            const double expected = cx + R * rulers[i].at(std::stod(t.text));
            EXPECT_NEAR(t.v[0], expected, 1e-3) << t.text;
            bool ticked = false;
            for (const auto &l : page.of("line"))
                ticked = ticked || (std::fabs(l.v[0] - expected) < 1e-3 &&
                                    std::fabs(l.v[2] - expected) < 1e-3 &&
                                    std::fabs(l.v[1] - y) < 1e-9 && l.v[3] > y);
            EXPECT_TRUE(ticked) << t.text;
            ++checked;
        }
        EXPECT_TRUE(named);
        EXPECT_GE(checked, 8);
    }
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

TEST(Probability, TheSigmaScaleNumbersZAtTheHeightOfPhiOfZ) {
    for (const Options &options :
         {Options{{"sigma-scale", "1"}, {"labels", "1"}},
          Options{{"sigma-scale", "1"}, {"labels", "1"}, {"y-from", "0.0001"}, {"y-to", "99"}}}) {
        SCOPED_TRACE(describe(options));
        const auto page = makeListing("probability", options);
        // The percentages' map from their labels left of the grid.
        const AxisLines g = gridOf(page);
        std::vector<std::pair<double, double>> points;
        for (const auto &t : page.of("text"))
            if (t.v[0] < g.left) points.push_back({probit(value(t)), t.v[1]});
        const Fit percent = fit(points);
        ASSERT_LT(percent.worst, kFormula);
        // The z numbers right of the grid, at Phi(z): every whole z the
        // range spans.
        std::vector<double> zs;
        for (const auto &t : page.of("text")) {
            if (t.v[0] < g.right || t.v[1] > g.bottom + 1 || t.text == "sigma") continue;
            const double z = value(t);
            EXPECT_NEAR(t.v[1], percent.a + percent.b * z, 0.01) << t.text;
            zs.push_back(z);
        }
        std::sort(zs.begin(), zs.end());
        const double lo = std::ceil(quantile(options.size() > 2 ? 0.000001 : 0.0001));
        const double hi = std::floor(quantile(options.size() > 2 ? 0.99 : 0.9999));
        ASSERT_FALSE(zs.empty());
        EXPECT_EQ(zs.front(), lo);
        EXPECT_EQ(zs.back(), hi);
        EXPECT_EQ(zs.size(), static_cast<std::size_t>(hi - lo + 1));
    }
}

// The maps of a Weibull paper's axes from its labels: x mm from log10 t,
// y mm from ln(-ln(1 - F)).
struct WeibullMaps {
    Fit x, y;
    AxisLines grid;
};
WeibullMaps weibullMaps(const listing::Page &page) {
    WeibullMaps m;
    // The grid's edges from its long lines: the scales' ticks beside it
    // are short, and the shape scale's line spans only part of it.
    for (const auto &l : page.of("line")) {
        if (std::hypot(l.v[2] - l.v[0], l.v[3] - l.v[1]) < 20) continue;
        if (std::fabs(l.v[0] - l.v[2]) < 1e-9) {
            m.grid.top = std::min({m.grid.top, l.v[1], l.v[3]});
            m.grid.bottom = std::max({m.grid.bottom, l.v[1], l.v[3]});
        } else {
            m.grid.left = std::min({m.grid.left, l.v[0], l.v[2]});
            m.grid.right = std::max({m.grid.right, l.v[0], l.v[2]});
        }
    }
    std::vector<std::pair<double, double>> xs, ys;
    for (const auto &t : page.of("text")) {
        if (t.text.find_first_not_of("0123456789.") != std::string::npos) continue;
        if (t.v[1] > m.grid.bottom) xs.push_back({std::log10(value(t)), t.v[0]});
        if (t.v[0] < m.grid.left) ys.push_back({weibit(value(t)), t.v[1]});
    }
    m.x = fit(xs), m.y = fit(ys);
    EXPECT_LT(m.x.worst, kFormula);
    EXPECT_LT(m.y.worst, kFormula);
    return m;
}

TEST(Weibull, LnScalesNumberLnTAlongTheTopAndLnMinusLnOneMinusFOnTheRight) {
    const auto page = makeListing("weibull", {{"ln-scales", "1"}, {"labels", "1"}});
    const WeibullMaps m = weibullMaps(page);
    int top = 0, right = 0;
    for (const auto &t : page.of("text")) {
        if (t.text.find_first_not_of("0123456789-") != std::string::npos) continue;
        const double v = value(t);
        if (t.v[1] < m.grid.top) { // ln t
            EXPECT_NEAR(t.v[0], m.x.a + m.x.b * v / std::log(10.0), 0.01) << t.text;
            ++top;
        } else if (t.v[0] > m.grid.right) { // ln(-ln(1 - F))
            EXPECT_NEAR(t.v[1], m.y.a + m.y.b * v, 0.01) << t.text;
            ++right;
        }
    }
    EXPECT_EQ(top, 7) << "ln 1 to ln 1000: 0 to 6";
    EXPECT_EQ(right, 8) << "ln(-ln(0.999)) to ln(-ln(0.001)): -6 to 1";
}

TEST(Weibull, ALineFromTheEstimationPointParallelToAFitReadsItsBeta) {
    for (const Options &options :
         {Options{{"beta-scale", "1"}, {"labels", "1"}},
          Options{{"beta-scale", "1"}, {"ln-scales", "1"}, {"labels", "1"}, {"cycles", "5"}}}) {
        SCOPED_TRACE(describe(options));
        const auto page = makeListing("weibull", options);
        const WeibullMaps m = weibullMaps(page);
        const auto dots = page.of("dot");
        ASSERT_EQ(dots.size(), 1u) << "the estimation point";
        const double ex = dots[0].v[0], ey = dots[0].v[1];
        EXPECT_GT(ex, m.grid.left);
        EXPECT_LT(ey, m.grid.bottom);
        EXPECT_GT(ey, m.grid.top);
        // The scale's numbers: above the grid, right of the point.
        const auto lines = page.of("line");
        int read = 0;
        for (const auto &t : page.of("text")) {
            if (t.v[1] > m.grid.top || t.v[0] <= ex ||
                t.text.find_first_not_of("0123456789.") != std::string::npos)
                continue;
            // Its tick: the vertical line under it, up from the scale's line.
            const listing::Shape *tick = nullptr;
            for (const auto &l : lines)
                if (std::fabs(l.v[0] - t.v[0]) < 1e-3 && std::fabs(l.v[2] - t.v[0]) < 1e-3 &&
                    l.v[1] < m.grid.top + 1e-6 && l.v[1] > t.v[1] && (!tick || l.v[1] > tick->v[1]))
                    tick = &l;
            if (!tick) continue; // a number of the ln t scale under it
            const double line = std::max(tick->v[1], tick->v[3]);
            // The ln t scale's numbers lie on its ticks too: take only the
            // highest scale's.
            bool higher = false;
            for (const auto &l : lines)
                higher = higher || (std::fabs(l.v[1] - l.v[3]) < 1e-9 && l.v[1] < line - 1e-6 &&
                                    l.v[0] <= ex + 1e-6);
            if (higher) continue;
            // A Weibull distribution of this beta and eta 10, at two times
            // whose F a double holds well, placed by the paper's own maps;
            // the line through them seen from E up to the scale's line.
            const double beta = value(t), eta = 10;
            auto place = [&](double time) {
                const double f = -std::expm1(-std::pow(time / eta, beta));
                return std::pair{m.x.a + m.x.b * std::log10(time),
                                 m.y.a + m.y.b * std::log(-std::log1p(-f))};
            };
            const auto [x1, y1] = place(eta / 2);
            const auto [x2, y2] = place(eta);
            const double reach = ex + (line - ey) * (x2 - x1) / (y2 - y1);
            EXPECT_NEAR(reach, t.v[0], 0.05) << "beta " << t.text;
            ++read;
        }
        EXPECT_GE(read, 8);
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
                    LabelledCase{"ternary", {{"divisions", "50"}}, 80, 60},
                    LabelledCase{"ternary", {{"direction", "counterclockwise"}}, 148, 105},
                    LabelledCase{"smith", {{"wavelengths", "1"}, {"scales", "1"}}, 210, 297},
                    LabelledCase{"smith", {{"wavelengths", "1"}, {"admittance", "1"}}, 297, 210},
                    LabelledCase{"smith", {{"scales", "1"}, {"wavelengths", "1"}}, 120, 150},
                    LabelledCase{"probability", {{"sigma-scale", "1"}}, 148, 105},
                    LabelledCase{"weibull", {{"beta-scale", "1"}, {"ln-scales", "1"}}, 210, 297},
                    LabelledCase{"weibull", {{"beta-scale", "1"}, {"cycles", "6"}}, 148, 105},
                    LabelledCase{"weibull", {{"ln-scales", "1"}, {"label-size", "4mm"}}, 210, 148}),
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
