// The axis transforms against values worked out here from their formulas,
// the lines each scale carries, and how labels read.
#include "paper/axis.h"
#include "tests/paper/axis_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Holds paper::inverseNormal to two references: fixed quantile pairs checked to 1e-12, and the
// bisection quantile from axis_fit.h checked over both tails and the middle. The ends p = 0 and p
// = 1 have no finite quantile, and there the call must throw std::domain_error.
TEST(InverseNormal, IsTheNormalQuantileToTheLastDigits) {
    // Published quantiles, and the symmetric ones.
    const std::pair<double, double> known[] = {
        {0.5, 0},
        {0.975, 1.959963984540054},
        {0.99, 2.326347874040841},
        {0.9999, 3.719016485455709},
        {0.001, -3.090232306167813},
        {0.8413447460685429, 1}, // Phi(1)
    };
    for (const auto &[p, z] : known) {
        // 1 - p is rounded to a double before the call, so the mirrored value is held to a looser
        // 1e-9 than the direct one.
        EXPECT_NEAR(paper::inverseNormal(p), z, 1e-12) << p;
        EXPECT_NEAR(paper::inverseNormal(1 - p), -z, 1e-9) << 1 - p;
    }
    // Across the whole range, both tails and the middle region's borders
    // (where the approximation changes its formula).
    for (double p : {1e-300, 1e-100, 1e-20, 1e-10, 1e-6, 1e-4, 0.02, 0.02425, 0.0243, 0.1, 0.3,
                     0.5001, 0.7, 0.97575, 0.98, 0.999, 1 - 1e-9}) {
        const double z = paper::inverseNormal(p);
        // The tolerance is absolute 1e-9 while |z| <= 1 and relative beyond. At p = 1e-300, z is
        // about -37, so up to about 3.7e-8 of error is allowed.
        EXPECT_NEAR(z, quantile(p), 1e-9 * std::max(1.0, std::fabs(z))) << p;
    }
    // Both ends of the open interval must throw; neither is treated as a value.
    EXPECT_THROW(paper::inverseNormal(0), std::domain_error);
    EXPECT_THROW(paper::inverseNormal(1), std::domain_error);
}

// A named axis paired with the transform under which its lines fall evenly. The test compares
// Axis::fraction with that transform, normalised between from and to.
struct AxisCase {
    const char *name;
    paper::Axis axis;
    std::function<double(double)> formula; // what the scale rules evenly
};

// Every case has 8 majors and 5 minors. The log case spans three decades, so it sets cycles to 3.
// Probability and Weibull values are percentages, so their formulas divide by 100. "reciprocal
// kelvin" runs from 1000 down to 250, which checks a reversed range.
std::vector<AxisCase> axisCases() {
    using paper::Scale;
    // cycles defaults to 1; only the log case overrides it.
    auto axis = [](Scale s, double from, double to, long cycles = 1) {
        paper::Axis a;
        a.scale = s, a.from = from, a.to = to, a.cycles = cycles;
        a.majors = 8, a.minors = 5;
        return a;
    };
    return {
        {"linear", axis(Scale::Linear, -2, 6), [](double v) { return v; }},
        {"log", axis(Scale::Log, 10, 1e4, 3), [](double v) { return std::log(v); }},
        {"reciprocal", axis(Scale::Reciprocal, 1, 10), [](double v) { return 1 / v; }},
        {"reciprocal kelvin", axis(Scale::Reciprocal, 1000, 250), [](double v) { return 1 / v; }},
        {"sqrt", axis(Scale::Sqrt, 0, 100), [](double v) { return std::sqrt(v); }},
        {"probability", axis(Scale::Probability, 0.01, 99.99),
         [](double v) { return quantile(v / 100); }},
        {"probability narrow", axis(Scale::Probability, 1, 99),
         [](double v) { return quantile(v / 100); }},
        {"weibull", axis(Scale::Weibull, 0.1, 99.9),
         [](double v) { return std::log(-std::log(1 - v / 100)); }},
    };
}

TEST(Axes, EveryLineLiesWhereItsFormulaPutsIt) {
    for (const AxisCase &c : axisCases()) {
        SCOPED_TRACE(c.name);
        const double length = 200;
        const auto ticks = paper::ticks(c.axis, length);
        ASSERT_GE(ticks.size(), 10u);
        // a and b may fall in either order. For reciprocal 1..10, a = 1 and b = 0.1. Dividing by b
        // - a still makes want run from 0 at `from` to 1 at `to`.
        const double a = c.formula(c.axis.from), b = c.formula(c.axis.to);
        std::vector<double> at;
        for (const paper::Tick &t : ticks) {
            // Example, linear -2..6 at tick 2: (2 + 2) / (6 + 2) = 0.5, which is 100 mm along the
            // 200 mm axis.
            const double want = (c.formula(t.value) - a) / (b - a);
            EXPECT_NEAR(c.axis.fraction(t.value), want, 1e-9) << t.value;
            // The 1e-9 slack stops end ticks that round just outside [0, 1] from failing.
            EXPECT_GE(want, -1e-9) << t.value;
            EXPECT_LE(want, 1 + 1e-9) << t.value;
            at.push_back(want * length);
            if (t.labelled) {
                EXPECT_FALSE(t.text.empty()) << t.value;
            }
        }
        // Both ends are major lines; no line is ruled twice.
        auto end = [&](double v) {
            // The tolerance 1e-9 * (1 + |v|) scales with the value, so ends such as 99.99 and 1e4
            // compare proportionally.
            return std::any_of(ticks.begin(), ticks.end(), [&](const paper::Tick &t) {
                return t.level == paper::Level::Major &&
                       std::fabs(t.value - v) < 1e-9 * (1 + std::fabs(v));
            });
        };
        EXPECT_TRUE(end(c.axis.from));
        EXPECT_TRUE(end(c.axis.to));
        // Sorting the positions makes neighbours adjacent. A line ruled twice then shows as a gap
        // of 0, below the 0.2 mm floor.
        std::sort(at.begin(), at.end());
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_GT(at[i] - at[i - 1], 0.2) << "lines " << i - 1 << " and " << i;
    }
}

// The labelled ticks' values, ascending, for membership checks with has().
std::vector<double> labelled(const std::vector<paper::Tick> &ticks) {
    std::vector<double> out;
    for (const paper::Tick &t : ticks)
        if (t.labelled) out.push_back(t.value);
    std::sort(out.begin(), out.end());
    return out;
}

// The match is absolute to 1e-9, so each expected value must come from the engine as a near-exact
// decimal.
bool has(const std::vector<double> &values, double v) {
    return std::any_of(values.begin(), values.end(),
                       [&](double x) { return std::fabs(x - v) < 1e-9; });
}

// Uses the axis defaults apart from the range. The sixteen percentages must all appear among the
// labels.
TEST(Axes, ProbabilityAndWeibullCarryThePrintedPercentages) {
    paper::Axis p;
    p.scale = paper::Scale::Probability, p.from = 0.01, p.to = 99.99;
    const auto printed = labelled(paper::ticks(p, 250));
    for (double v : {0.01, 0.1, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 50.0, 70.0, 90.0, 95.0, 98.0, 99.0,
                     99.9, 99.99})
        EXPECT_TRUE(has(printed, v)) << v;
    paper::Axis w;
    w.scale = paper::Scale::Weibull, w.from = 0.1, w.to = 99.9;
    const auto weibull = paper::ticks(w, 250);
    const auto marks = labelled(weibull);
    // The characteristic life, F = 1 - 1/e, labelled 63.2.
    const double life = 100 * (1 - std::exp(-1.0));
    for (double v : {0.1, 1.0, 10.0, 50.0, life, 90.0, 99.0, 99.9})
        EXPECT_TRUE(has(marks, v)) << v;
    // Counts the ticks at the characteristic life; exactly one means it is listed once.
    int lives = 0;
    for (const paper::Tick &t : weibull)
        if (std::fabs(t.value - life) < 1e-9) {
            EXPECT_EQ(t.text, "63.2");
            ++lives;
        }
    EXPECT_EQ(lives, 1);
    // Minor lines between them at round values, at least 1 mm apart.
    std::vector<double> at;
    // A second pass over the same probability axis. Minor values must be whole thousandths: 0.015
    // passes as 15, but 0.0125 would not.
    for (const paper::Tick &t : paper::ticks(p, 250)) {
        at.push_back(p.fraction(t.value) * 250);
        if (t.level == paper::Level::Minor) {
            EXPECT_NEAR(t.value * 1000, std::round(t.value * 1000), 1e-6) << t.value;
        }
    }
    std::sort(at.begin(), at.end());
    // 0.999 rather than 1 lets lines exactly 1 mm apart pass despite rounding.
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_GT(at[i] - at[i - 1], 0.999);
}

// A log axis that starts at 10 rather than 1, running four cycles up to 1e5.
TEST(Axes, LogAxesStartAtAnyDecadeAndLabelTrueValues) {
    paper::Axis a;
    a.scale = paper::Scale::Log, a.from = 10, a.cycles = 4, a.to = 1e5;
    const auto ticks = paper::ticks(a, 200);
    std::vector<double> majors;
    for (const paper::Tick &t : ticks)
        if (t.level == paper::Level::Major) majors.push_back(t.value);
    EXPECT_EQ(majors, (std::vector<double>{10, 100, 1000, 1e4, 1e5}));
    const auto marks = labelled(ticks);
    // Four decades of nine labels each, such as 10, 20, ..., 90 in the first, plus the closing
    // 1e5: 37 in all.
    EXPECT_EQ(marks.size(), 4u * 9 + 1);
    EXPECT_TRUE(has(marks, 20) && has(marks, 500) && has(marks, 9000));
    for (const paper::Tick &t : ticks)
        if (std::fabs(t.value - 5000) < 1e-6) {
            // A label gives the true value written out, not a multiplier of its decade.
            EXPECT_EQ(t.text, "5000");
        }
}

// The rules of stretched scales and graded log cycles: scales_test.cpp.

TEST(Labels, ReadAsPeopleWriteNumbersAndRoundOnesComeFirst) {
    // Float noise is dropped (0.1 + 0.2 reads "0.3"), and -0.0 reads "0". 123456.7 becomes
    // "123457", so six significant digits are kept. Very small or very large values switch to a
    // bare exponent form, while 1000000 stays plain.
    const std::pair<double, const char *> texts[] = {{0, "0"},
                                                     {-0.0, "0"},
                                                     {0.01, "0.01"},
                                                     {99.99, "99.99"},
                                                     {63.2, "63.2"},
                                                     {0.1 + 0.2, "0.3"},
                                                     {1e5, "100000"},
                                                     {123456.7, "123457"},
                                                     {-2.5, "-2.5"},
                                                     {1e-7, "1e-7"},
                                                     {2.5e12, "2.5e12"},
                                                     {0.000123, "0.000123"},
                                                     {1000000, "1000000"}};
    for (const auto &[value, text] : texts)
        EXPECT_EQ(paper::valueText(value), text) << value;
    // The values are deliberately unsorted; stable_sort keeps this input order among equal
    // roundness.
    std::vector<double> values{3, 5, 10, 0, 20, 1, 50, 100, 15, 2};
    std::stable_sort(values.begin(), values.end(),
                     [](double a, double b) { return paper::roundness(a) < paper::roundness(b); });
    // Lower roundness sorts first. 0 is roundest, 100 ranks ahead of 10 (stable order would
    // otherwise keep 10 first), and 15 comes last.
    EXPECT_EQ(values, (std::vector<double>{0, 100, 10, 50, 20, 1, 5, 2, 3, 15}));
}

} // namespace
