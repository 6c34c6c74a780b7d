// The lines of graded log cycles and of stretched (reciprocal and square-
// root) scales, each placed here by its scale's formula alone and checked
// against the rules printed scales follow: round values on the major and
// labelled lines, one even step between two majors with none missing, no
// crowding and no needless gaps, and labels that are the lines' values.
#include "paper/axis.h"
#include "tests/paper/axis_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

constexpr double kCrowded = 0.8;       // mm: minor lines of a stretched scale closer crowd
constexpr double kGradedCrowded = 0.5; // mm: lines of a graded cycle closer crowd

// The shortest text without an exponent that reads back as v.
std::string shortest(double v) {
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

// Whether v is a whole multiple of step.
bool divides(double step, double v) {
    const double q = v / step;
    return std::fabs(q - std::round(q)) < 1e-7;
}

// The round steps, 1, 2 and 5 times powers of ten, from large to small.
std::vector<double> roundSteps() {
    std::vector<double> steps;
    for (int e = 6; e >= -8; --e)
        for (double m : {5.0, 2.0, 1.0})
            steps.push_back(m * std::pow(10.0, e));
    return steps;
}

TEST(RoundValues, AreFewStepsOfOneTwoOrFive) {
    const std::pair<double, bool> cases[] = {
        {2.2, true},    {14, true},    {250, true},     {0.05, true},    {0, true},
        {125, true},    {48, true},    {1000, true},    {-0.55, true},   {1e-7, true},
        {2.5e12, true}, {2.22, false}, {265, false},    {545.45, false}, {27, false},
        {270, false},   {126, false},  {0.0051, false}, {49, false},     {1.05e6, true}};
    for (const auto &[v, round] : cases) {
        EXPECT_EQ(paper::isRound(v), round) << v;
        EXPECT_EQ(roundByDigits(v), round) << v << " (the test's own reading)";
    }
}

// A stretched scale: where its formula puts a value, in mm from `from`.
struct Stretched {
    const char *name;
    paper::Scale scale;
    double from, to;
    double at(double v, double length) const {
        auto f = [&](double x) { return scale == paper::Scale::Sqrt ? std::sqrt(x) : 1 / x; };
        return (f(v) - f(from)) / (f(to) - f(from)) * length;
    }
};

struct Line {
    double value, at;
    bool major, labelled;
    std::string text;
};

std::vector<Line> linesOf(const Stretched &s, double length) {
    paper::Axis axis;
    axis.scale = s.scale, axis.from = s.from, axis.to = s.to;
    std::vector<Line> lines;
    for (const paper::Tick &t : paper::ticks(axis, length)) {
        const double at = s.at(t.value, length);
        EXPECT_NEAR(axis.fraction(t.value) * length, at, 1e-9 * length) << t.value;
        lines.push_back({t.value, at, t.level == paper::Level::Major, t.labelled, t.text});
    }
    std::sort(lines.begin(), lines.end(),
              [](const Line &a, const Line &b) { return a.value < b.value; });
    return lines;
}

// The least distance between neighbours of a, the multiples of `step`
// between a and b, and b.
double narrowest(const Stretched &s, double length, double a, double b, double step) {
    double least = 1e300, last = a;
    for (long k = std::lround(a / step) + 1; k <= std::lround(b / step); ++k) {
        const double v = k * step;
        least = std::min(least, std::fabs(s.at(v, length) - s.at(last, length)));
        last = v;
    }
    return least;
}

bool isPowerOfTen(double v) {
    return v > 0 && std::fabs(std::log10(v) - std::round(std::log10(v))) < 1e-9;
}

TEST(StretchedScales, FollowTheRulesOfPrintedScales) {
    using paper::Scale;
    const Stretched cases[] = {
        {"reciprocal Arrhenius", Scale::Reciprocal, 250, 1000},
        {"reciprocal kelvin falling", Scale::Reciprocal, 1000, 250},
        {"reciprocal 0.5 to 20", Scale::Reciprocal, 0.5, 20},
        {"reciprocal 1 to 3", Scale::Reciprocal, 1, 3},
        {"reciprocal 1 to 10", Scale::Reciprocal, 1, 10},
        {"reciprocal below 0", Scale::Reciprocal, -100, -2},
        {"sqrt 0 to 1", Scale::Sqrt, 0, 1},
        {"sqrt 0 to 100", Scale::Sqrt, 0, 100},
        {"sqrt 0 to 10000", Scale::Sqrt, 0, 10000},
        {"sqrt 4 to 400", Scale::Sqrt, 4, 400},
    };
    for (const Stretched &s : cases)
        for (double length : {100.0, 180.0, 260.0}) {
            SCOPED_TRACE(std::string(s.name) + " over " + std::to_string(length) + " mm");
            const auto lines = linesOf(s, length);
            ASSERT_GE(lines.size(), 10u);
            const double lo = std::min(s.from, s.to), hi = std::max(s.from, s.to);
            EXPECT_EQ(lines.front().value, lo);
            EXPECT_EQ(lines.back().value, hi);
            EXPECT_TRUE(lines.front().major && lines.back().major);

            std::vector<Line> majors;
            std::vector<double> at;
            for (const Line &l : lines) {
                at.push_back(l.at);
                EXPECT_EQ(l.major, l.labelled) << l.value;
                if (!l.major) continue;
                majors.push_back(l);
                EXPECT_TRUE(roundByDigits(l.value)) << l.value << " is no round value";
                // The label is the value, written the shortest way.
                EXPECT_EQ(l.text, shortest(l.value));
            }
            // No line crowds another, nor is ruled twice.
            std::sort(at.begin(), at.end());
            for (std::size_t i = 1; i < at.size(); ++i)
                EXPECT_GE(at[i] - at[i - 1], kCrowded - 1e-9) << "near " << at[i] << " mm";

            for (std::size_t i = 0; i + 1 < majors.size(); ++i) {
                const double a = majors[i].value, b = majors[i + 1].value;
                SCOPED_TRACE("between " + majors[i].text + " and " + majors[i + 1].text);
                std::vector<double> inner;
                for (const Line &l : lines)
                    if (!l.major && l.value > a && l.value < b) inner.push_back(l.value);
                const double gap = std::fabs(s.at(b, length) - s.at(a, length));
                // Majors 8 mm apart or more, except between two landmarks
                // (an end or a power of ten), and none farther apart than
                // 24 mm.
                auto landmark = [&](double v) {
                    return v == lo || v == hi || isPowerOfTen(std::fabs(v));
                };
                if (!(landmark(a) && landmark(b))) {
                    EXPECT_GE(gap, 8 - 1e-9);
                }
                if (gap > 24 + 1e-9) {
                    // Only where no round value between them has room.
                    const double fine = (b - a) / 1000;
                    for (double v = a + fine; v < b; v += fine) {
                        double r = 0;
                        for (double step : roundSteps())
                            if (step <= fine * 10 && step >= fine / 10) {
                                r = std::round(v / step) * step;
                                if (roundByDigits(r) &&
                                    std::fabs(s.at(r, length) - s.at(a, length)) >= 8 &&
                                    std::fabs(s.at(b, length) - s.at(r, length)) >= 8) {
                                    ADD_FAILURE() << gap << " mm with room for " << r;
                                    v = b;
                                    break;
                                }
                            }
                    }
                }
                // One even round step from a to b, every multiple present.
                double step = b - a;
                if (!inner.empty()) {
                    step = inner[0] - a;
                    const auto steps = roundSteps();
                    const auto found = std::find_if(steps.begin(), steps.end(), [&](double r) {
                        return std::fabs(r - step) < 1e-9 * r;
                    });
                    ASSERT_NE(found, steps.end()) << step << " is no round step";
                    step = *found;
                    ASSERT_TRUE(divides(step, a) && divides(step, b)) << step;
                    ASSERT_EQ(inner.size() + 1,
                              static_cast<std::size_t>(std::lround((b - a) / step)));
                    for (std::size_t k = 0; k < inner.size(); ++k)
                        EXPECT_NEAR(inner[k], a + static_cast<double>(k + 1) * step, 1e-9 * step);
                }
                // Not sparse: the next finer step from a to b would crowd.
                for (double finer : roundSteps())
                    if (finer < step * (1 - 1e-9) && finer <= (b - a) / 2 && divides(finer, a) &&
                        divides(finer, b)) {
                        EXPECT_LT(narrowest(s, length, a, b, finer), kCrowded) << finer;
                        break;
                    }
            }
            // The powers of ten between the ends are majors where they lie
            // 1.6 mm from the ends and from each other (on a square-root
            // axis from 0: 1, 10, 100 ...).
            for (int e = -8; e <= 8; ++e)
                for (double p : {std::pow(10.0, e), -std::pow(10.0, e)}) {
                    if (!(p > lo && p < hi)) continue;
                    const double mine = s.at(p, length);
                    bool room = std::fabs(mine - s.at(lo, length)) >= 1.6 &&
                                std::fabs(s.at(hi, length) - mine) >= 1.6;
                    for (double q : {p / 10, p * 10})
                        if (q > lo && q < hi)
                            room = room && std::fabs(s.at(q, length) - mine) >= 1.6;
                    if (!room) continue;
                    EXPECT_TRUE(std::any_of(majors.begin(), majors.end(),
                                            [&](const Line &l) {
                                                return std::fabs(l.value - p) <
                                                       1e-12 * std::fabs(p);
                                            }))
                        << p << " is no major line";
                }
        }
}

// The lines the issue named missing or unround on an A4 sheet's axis.
TEST(StretchedScales, RuleTheLinesEngineersMissed) {
    using paper::Scale;
    const double length = 180;
    auto values = [&](Stretched s) {
        std::map<double, bool> out; // value -> major
        for (const Line &l : linesOf(s, length))
            out[l.value] = l.major;
        return out;
    };
    auto has = [](const std::map<double, bool> &lines, double v) {
        for (const auto &[value, major] : lines)
            if (std::fabs(value - v) < 1e-9 * std::max(1.0, v)) return true;
        return false;
    };
    auto major = [](const std::map<double, bool> &lines, double v) {
        for (const auto &[value, isMajor] : lines)
            if (std::fabs(value - v) < 1e-9 * std::max(1.0, v)) return isMajor;
        return false;
    };
    const auto arrhenius = values({"", Scale::Reciprocal, 250, 1000});
    for (double v : {540.0, 550.0, 500.0, 300.0, 255.0})
        EXPECT_TRUE(has(arrhenius, v)) << v;
    for (double v : {265.0, 546.0, 545.45})
        EXPECT_FALSE(has(arrhenius, v) && major(arrhenius, v)) << v;
    const auto wide = values({"", Scale::Reciprocal, 0.5, 20});
    for (double v : {0.81, 0.88, 0.89, 0.9, 2.9, 1.0, 10.0})
        EXPECT_TRUE(has(wide, v)) << v;
    EXPECT_TRUE(major(wide, 1) && major(wide, 10));
    const auto root = values({"", Scale::Sqrt, 0, 100});
    for (double v : {0.5, 0.6, 0.7, 0.8, 0.9, 59.0})
        EXPECT_TRUE(has(root, v)) << v;
    for (double v : {1.0, 10.0, 20.0, 50.0})
        EXPECT_TRUE(major(root, v)) << v;
    EXPECT_FALSE(has(root, 14) && major(root, 14));
}

// ------------------------------------------------------------ graded log

// A graded cycle's lines as tenths of its first value, finest first: the
// full grading, then without the 0.1 steps, without the 0.2 steps, without
// the 0.5 steps, and the ends alone.
std::vector<std::vector<int>> gradings() {
    auto by = [](int a, int b, int c) {
        std::vector<int> t;
        for (int v = 10; v < 20; v += a)
            t.push_back(v);
        for (int v = 20; v < 50; v += b)
            t.push_back(v);
        for (int v = 50; v < 100; v += c)
            t.push_back(v);
        t.push_back(100);
        return t;
    };
    return {by(1, 2, 5), by(2, 2, 5), by(5, 5, 5), by(10, 10, 10), {10, 100}};
}

TEST(GradedLog, CyclesOfPrintedLogPaperAtAnyLength) {
    // The full grading as printed papers have it.
    std::vector<double> full;
    for (int t = 11; t <= 19; ++t)
        full.push_back(t / 10.0);
    for (int t = 22; t <= 48; t += 2)
        if (t % 10) full.push_back(t / 10.0);
    for (int t = 55; t <= 95; t += 10)
        full.push_back(t / 10.0);
    for (int n = 1; n <= 10; ++n)
        full.push_back(n);
    std::sort(full.begin(), full.end());
    ASSERT_EQ(gradings()[0].size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i)
        ASSERT_NEAR(gradings()[0][i] / 10.0, full[i], 1e-12);

    struct Case {
        double cycle;        // mm
        std::size_t grading; // the one expected, in gradings()
    } cases[] = {{60, 0}, {40, 0}, {28.5, 0}, {28, 2},   {25, 2}, {22.5, 2},
                 {20, 3}, {15, 3}, {11, 3},   {10.5, 4}, {8, 4},  {3, 4}};
    for (long cycles = 1; cycles <= 4; ++cycles)
        for (const Case &c : cases)
            for (bool numbered : {false, true}) {
                SCOPED_TRACE(std::to_string(cycles) + " cycles of " + std::to_string(c.cycle) +
                             " mm" + (numbered ? ", numbered" : ""));
                paper::Axis axis;
                axis.scale = paper::Scale::Log, axis.graded = true, axis.cycles = cycles;
                axis.numberCycles = numbered;
                axis.from = 0.1, axis.to = 0.1 * std::pow(10.0, static_cast<double>(cycles));
                const double length = c.cycle * static_cast<double>(cycles);
                const auto ticks = paper::ticks(axis, length);
                // Every line of the expected grading in every cycle, once.
                const auto all = gradings();
                const auto &tenths = all[c.grading];
                std::vector<double> want;
                for (long k = 0; k < cycles; ++k)
                    for (std::size_t i = k ? 1 : 0; i < tenths.size(); ++i)
                        want.push_back(tenths[i] / 100.0 * std::pow(10.0, static_cast<double>(k)));
                std::vector<double> got;
                for (const paper::Tick &t : ticks)
                    got.push_back(t.value);
                std::sort(got.begin(), got.end());
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t i = 0; i < got.size(); ++i)
                    EXPECT_NEAR(got[i], want[i], 1e-12 * want[i]);
                // The finest grading that does not crowd: the one before
                // it would.
                auto narrowest = [&](const std::vector<int> &t) {
                    double least = 1e300;
                    for (std::size_t i = 1; i < t.size(); ++i)
                        least = std::min(least, std::log10(static_cast<double>(t[i]) / t[i - 1]) *
                                                    c.cycle);
                    return least;
                };
                if (c.grading < 4) {
                    EXPECT_GE(narrowest(tenths), kGradedCrowded);
                }
                for (std::size_t finer = 0; finer < c.grading; ++finer)
                    EXPECT_LT(narrowest(all[finer]), kGradedCrowded) << finer;

                for (const paper::Tick &t : ticks) {
                    // Where the log formula puts it.
                    EXPECT_NEAR(axis.fraction(t.value) * length,
                                std::log10(t.value / 0.1) / static_cast<double>(cycles) * length,
                                1e-9);
                    const double inCycle =
                        t.value / std::pow(10.0, std::floor(std::log10(t.value) + 1e-9));
                    const bool whole = std::fabs(inCycle - std::round(inCycle)) < 1e-9;
                    const bool end = std::fabs(inCycle - 1) < 1e-9;
                    EXPECT_EQ(t.level == paper::Level::Major, whole) << t.value;
                    EXPECT_EQ(t.labelled, whole) << t.value;
                    EXPECT_EQ(t.heavy, end) << t.value;
                    if (!t.labelled) continue;
                    EXPECT_EQ(t.text, numbered ? shortest(std::round(inCycle)) : shortest(t.value))
                        << t.value;
                }
            }
}

} // namespace
