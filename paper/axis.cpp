#include "paper/axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace paper {

namespace {

// A hair, relative to the numbers compared.
bool same(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Acklam's rational approximation of the normal quantile (relative error
// below 1.2e-9), to start from.
double acklam(double p) {
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                               -2.759285104469687e+02, 1.383577518672690e+02,
                               -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                               -1.556989798598866e+02, 6.680131188771972e+01,
                               -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                               -2.400758277161838e+00, -2.549732539343734e+00,
                               4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    const double low = 0.02425;
    auto tail = [&](double q) {
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    };
    if (p < low) return tail(std::sqrt(-2 * std::log(p)));
    if (p > 1 - low) return -tail(std::sqrt(-2 * std::log1p(-p)));
    const double q = p - 0.5, r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// Distances on the paper, in mm.
constexpr double kMinorApart = 0.8;   // minor lines of a stretched scale
constexpr double kPercentApart = 1.0; // minor lines of probability and Weibull paper
constexpr double kMajorApart = 8;     // major lines of a stretched scale: room for labels
constexpr double kMajorSparse = 24;   // major lines farther apart take more between them
constexpr double kDecadeApart = 1.6;  // a power of ten is a major line this far from others
constexpr double kGradedApart = 0.5;  // the lines of a graded log cycle

// k times 10^e as near as a double comes to that decimal, so that its
// label reads k with the point moved.
double decimal(long long k, int e) {
    if (e >= 0) return static_cast<double>(k) * std::pow(10.0, e);
    if (e >= -22) return static_cast<double>(k) / std::pow(10.0, -e);
    return static_cast<double>(k) / 1e22 / std::pow(10.0, -e - 22);
}

// A round step: m (1, 2 or 5) times 10^e.
struct Step {
    int m = 1, e = 0;
    double size() const { return decimal(m, e); }
    // Whether v is a whole multiple of the step, and which (in *k).
    bool divides(double v, long long *k = nullptr) const {
        const double q = v / size();
        if (!(std::fabs(q) < 1e15)) return false;
        const long long n = std::llround(q);
        if (!same(static_cast<double>(n) * size(), v)) return false;
        if (k) *k = n;
        return true;
    }
    // The multiples of the step strictly between a and b (a < b), in order.
    std::vector<double> between(double a, double b) const {
        std::vector<double> out;
        if (!(std::fabs(a / size()) < 1e15 && std::fabs(b / size()) < 1e15)) return out;
        for (long long k = std::llround(std::floor(a / size())) + 1;; ++k) {
            const double v = decimal(k * m, e);
            if (v > b || same(v, b)) break;
            if (v > a && !same(v, a)) out.push_back(v);
        }
        return out;
    }
};

// The round steps from the largest at most `most` to the smallest at
// least `least`.
std::vector<Step> stepsDown(double most, double least) {
    std::vector<Step> steps;
    if (!(most > 0 && least > 0 && std::isfinite(most))) return steps;
    const int top = static_cast<int>(std::floor(std::log10(most)));
    const int bottom = std::max(-320, static_cast<int>(std::floor(std::log10(least))));
    for (int e = top; e >= bottom; --e)
        for (int m : {5, 2, 1}) {
            const Step s{m, e};
            if (s.size() <= most * (1 + 1e-12) && s.size() >= least * (1 - 1e-12))
                steps.push_back(s);
        }
    return steps;
}

class Ruler {
  public:
    Ruler(const Axis &axis, double length) : axis_(axis), length_(length) {}
    double at(double v) const { return axis_.fraction(v) * length_; } // mm from the start
    double gap(double a, double b) const { return std::fabs(at(b) - at(a)); }

    // The least and the greatest distance between neighbours of a, inner
    // (in order) and b.
    std::pair<double, double> spread(double a, const std::vector<double> &inner, double b) const {
        double least = 1e300, most = 0, last = a;
        for (std::size_t i = 0; i <= inner.size(); ++i) {
            const double v = i < inner.size() ? inner[i] : b;
            least = std::min(least, gap(last, v));
            most = std::max(most, gap(last, v));
            last = v;
        }
        return {least, most};
    }

    // The multiples of the finest round step strictly between a and b
    // (a < b) that lie `apart` mm from each other and from a and b,
    // wherever they fall.
    std::vector<double> roundBetween(double a, double b, double apart) const {
        std::vector<double> best;
        for (const Step &s : stepsDown(b - a, (b - a) / 2000)) {
            std::vector<double> found;
            bool fits = true;
            for (double v : s.between(a, b)) {
                if (gap(a, v) < apart || gap(v, b) < apart) continue;
                if (!found.empty() && gap(found.back(), v) < apart) {
                    fits = false;
                    break;
                }
                found.push_back(v);
            }
            if (!fits) break; // finer steps come closer still
            if (!found.empty()) best = std::move(found);
        }
        return best;
    }

    // The minor lines between two major lines a < b: every multiple of the
    // finest round step that divides both and keeps its lines `apart` mm
    // from each other and from a and b, so that the step changes only at
    // a major line. Where a and b share no round step that goes from one
    // to the other in at most 25 steps (63.2 and 70), roundBetween's.
    std::vector<double> minorsBetween(double a, double b, double apart) const {
        std::vector<double> best;
        for (const Step &s : stepsDown((b - a) / 2, (b - a) / 2000)) {
            if (!s.divides(a) || !s.divides(b)) continue;
            auto inner = s.between(a, b);
            if (spread(a, inner, b).first < apart) break; // finer steps come closer still
            best = std::move(inner);
        }
        if (!best.empty()) return best;
        for (const Step &s : stepsDown(b - a, (b - a) / 25))
            if (s.divides(a) && s.divides(b)) return best;
        return roundBetween(a, b, apart);
    }

    // The major lines between two major lines a < b, in order, appended to
    // `out`: none where a and b are at most kMajorSparse apart; else every
    // multiple of the finest step dividing both that keeps them
    // kMajorApart from each other, where all are round and none are
    // kMajorSparse apart; else the roundest value between them kMajorApart
    // from both (the nearest to their middle of the multiples of the
    // coarsest step that has one), and the same on each side of it; else
    // that step's multiples, round or not.
    void majorsBetween(double a, double b, std::vector<double> &out) const {
        if (gap(a, b) <= kMajorSparse) return;
        std::optional<std::vector<double>> even;
        for (const Step &s : stepsDown((b - a) / 2, (b - a) / 1000)) {
            if (!s.divides(a) || !s.divides(b)) continue;
            auto inner = s.between(a, b);
            if (spread(a, inner, b).first < kMajorApart) break;
            even = std::move(inner);
        }
        if (even && spread(a, *even, b).second <= kMajorSparse &&
            std::all_of(even->begin(), even->end(), isRound)) {
            out.insert(out.end(), even->begin(), even->end());
            return;
        }
        if (const auto m = splitPoint(a, b)) {
            majorsBetween(a, *m, out);
            out.push_back(*m);
            majorsBetween(*m, b, out);
        } else if (even) {
            out.insert(out.end(), even->begin(), even->end());
        }
    }

    // The first and last values and the powers of ten between them that
    // lie kDecadeApart from the one before and from `hi` (lo < hi, not
    // across 0).
    std::vector<double> landmarks(double lo, double hi) const {
        const bool below = hi <= 0;
        const double small = below ? -hi : lo, large = below ? -lo : hi;
        std::vector<double> decades; // from the largest magnitude down
        for (int e = static_cast<int>(std::floor(std::log10(large))); e > -320; --e) {
            const double p = decimal(1, e);
            if (p < small || same(p, small)) break;
            const double v = below ? -p : p;
            if (small == 0 && gap(0, v) < kDecadeApart) break; // the rest lie closer still
            if (!same(p, large)) decades.push_back(v);
        }
        if (!below) std::reverse(decades.begin(), decades.end());
        std::vector<double> out{lo};
        for (double v : decades)
            if (gap(out.back(), v) >= kDecadeApart && gap(v, hi) >= kDecadeApart) out.push_back(v);
        out.push_back(hi);
        return out;
    }

  private:
    // The roundest value between a and b that lies kMajorApart from both.
    std::optional<double> splitPoint(double a, double b) const {
        const double middle = (at(a) + at(b)) / 2;
        for (const Step &s : stepsDown(b - a, (b - a) / 1000)) {
            std::optional<double> best;
            for (double v : s.between(a, b)) {
                if (!isRound(v) || gap(a, v) < kMajorApart || gap(v, b) < kMajorApart) continue;
                if (!best || std::fabs(at(v) - middle) < std::fabs(at(*best) - middle)) best = v;
            }
            if (best) return best;
        }
        return std::nullopt;
    }

    const Axis &axis_;
    double length_;
};

// The lines of a graded log cycle in tenths of its first value (10 to
// 100) at a grading `level`: 0 the full grading (1 to 2 by 0.1, 2 to 5 by
// 0.2, 5 to 10 by 0.5); each level after it without the finest step left
// (1 to 2 by 0.2; then by 0.5 throughout; then the whole numbers; then
// the cycle's ends alone).
std::vector<int> gradedTenths(int level) {
    static const int steps[4][3] = {{1, 2, 5}, {2, 2, 5}, {5, 5, 5}, {10, 10, 10}};
    static const int bounds[4] = {10, 20, 50, 100};
    if (level >= 4) return {10, 100};
    std::vector<int> out;
    for (int r = 0; r < 3; ++r)
        for (int t = bounds[r]; t < bounds[r + 1]; t += steps[level][r])
            out.push_back(t);
    out.push_back(100);
    return out;
}

// The finest graded cycle whose lines stay kGradedApart mm apart in a
// cycle `cycle` mm long.
std::vector<int> gradedCycle(double cycle) {
    for (int level = 0;; ++level) {
        auto tenths = gradedTenths(level);
        double least = 1e300;
        for (std::size_t i = 1; i < tenths.size(); ++i)
            least = std::min(least, std::log10(static_cast<double>(tenths[i]) / tenths[i - 1]));
        if (least * cycle >= kGradedApart || level >= 4) return tenths;
    }
}

// The percentages probability paper is printed with, and Weibull paper's.
std::vector<double> printedPercents(Scale scale, double lo, double hi) {
    std::vector<double> lower; // 1, 2, 5 times powers of ten below 10
    for (int e = static_cast<int>(std::floor(std::log10(std::min(lo, 100 - hi)))) - 1; e < 1; ++e)
        for (double m : {1.0, 2.0, 5.0})
            lower.push_back(m * std::pow(10.0, e));
    std::vector<double> all = lower;
    for (int t = 10; t <= 90; t += 10)
        all.push_back(t);
    if (scale == Scale::Weibull) {
        all.push_back(kCharacteristicLife);
        all.push_back(95);
        for (int e = 0; e > -9; --e) // 99, 99.9, 99.99 ...
            all.push_back(100 - std::pow(10.0, e));
    } else {
        for (double v : lower)
            all.push_back(100 - v);
    }
    std::sort(all.begin(), all.end());
    std::vector<double> kept;
    for (double v : all)
        if (v >= lo - 1e-12 && v <= hi + 1e-12 && (kept.empty() || !same(kept.back(), v)))
            kept.push_back(v);
    return kept;
}

// A percentage's rank: 50 first, then by how round it or its complement is.
int percentRank(Scale scale, double v) {
    if (scale == Scale::Weibull && same(v, kCharacteristicLife)) return -100;
    if (same(v, 50)) return -99;
    return roundness(std::min(v, 100 - v));
}

Tick tick(double value, Level level, bool labelled, int rank) {
    return {value, level, labelled, labelled ? valueText(value) : std::string(), rank, false};
}

} // namespace

namespace {

// Each scale: its name on the command line and the value it rules evenly.
struct ScaleRow {
    Scale scale;
    const char *name;
    double (*evenly)(double value);
};

const ScaleRow kScales[] = {
    {Scale::Linear, "lin", [](double v) { return v; }},
    {Scale::Log, "log", [](double v) { return std::log10(v); }},
    {Scale::Reciprocal, "reciprocal", [](double v) { return 1 / v; }},
    {Scale::Sqrt, "sqrt", [](double v) { return std::sqrt(v); }},
    {Scale::Probability, "probability", [](double v) { return inverseNormal(v / 100); }},
    {Scale::Weibull, "weibull", [](double v) { return std::log(-std::log1p(-v / 100)); }},
};

const ScaleRow &rowOf(Scale scale) {
    for (const ScaleRow &row : kScales)
        if (row.scale == scale) return row;
    throw std::logic_error("a scale without its row");
}

} // namespace

const std::vector<std::string> &scaleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const ScaleRow &row : kScales)
            all.push_back(row.name);
        return all;
    }();
    return names;
}

Scale scaleNamed(const std::string &name) {
    std::string valid;
    for (const ScaleRow &row : kScales) {
        if (row.name == name) return row.scale;
        valid += (valid.empty() ? "" : ", ") + std::string(row.name);
    }
    throw Error("unknown scale '" + name + "' (the scales are " + valid + ")");
}

const char *nameOf(Scale scale) {
    return rowOf(scale).name;
}

double inverseNormal(double p) {
    if (!(p > 0 && p < 1)) throw std::domain_error("inverseNormal wants 0 < p < 1");
    // The upper half by symmetry: 1 - p is exact there, and the lower
    // tail's distribution function keeps its precision.
    if (p > 0.5) return -inverseNormal(1 - p);
    // One step of Halley's method on the normal distribution function
    // (from the complementary error function) takes Acklam's start to
    // the precision of a double.
    double x = acklam(p);
    const double e = 0.5 * std::erfc(-x / std::numbers::sqrt2) - p;
    const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
    x -= u / (1 + x * u / 2);
    return x;
}

double transformed(Scale scale, double value) {
    return rowOf(scale).evenly(value);
}

double Axis::fraction(double value) const {
    const double a = transformed(scale, from), b = transformed(scale, to);
    return (transformed(scale, value) - a) / (b - a);
}

std::vector<Tick> ticks(const Axis &axis, double length) {
    std::vector<Tick> out;
    const double lo = std::min(axis.from, axis.to), hi = std::max(axis.from, axis.to);
    const Ruler ruler(axis, length);
    // The lines between majors, in order.
    auto minorsBetween = [&](const std::vector<double> &majors, double apart) {
        for (std::size_t i = 0; i + 1 < majors.size(); ++i)
            for (double v : ruler.minorsBetween(majors[i], majors[i + 1], apart))
                out.push_back(tick(v, Level::Minor, false, 0));
    };
    switch (axis.scale) {
    case Scale::Linear: {
        const long total = axis.majors * axis.minors;
        for (long k = 0; k <= total; ++k) {
            const double v = axis.from + (axis.to - axis.from) * static_cast<double>(k) / total;
            const bool major = k % axis.minors == 0;
            out.push_back(tick(v, major ? Level::Major : Level::Minor, major, roundness(v)));
        }
        return out;
    }
    case Scale::Log: {
        // A line `inCycle` (1 to 10) times its cycle's first value v.
        auto add = [&](double v, double inCycle, Level level, bool labelled, bool heavy) {
            Tick t = tick(v, level, labelled, labelled ? roundness(v) : 0);
            if (labelled && axis.numberCycles) t.text = valueText(inCycle >= 10 ? 1 : inCycle);
            t.heavy = heavy;
            out.push_back(t);
        };
        if (axis.graded) {
            const int first = static_cast<int>(std::lround(std::log10(axis.from)));
            const auto tenths = gradedCycle(length / static_cast<double>(axis.cycles));
            for (long c = 0; c < axis.cycles; ++c)
                for (int t : tenths) {
                    if (t == 100 && c + 1 < axis.cycles) continue; // the next cycle's first
                    const bool whole = t % 10 == 0;
                    add(decimal(t, first + static_cast<int>(c) - 1), t / 10.0,
                        whole ? Level::Major : Level::Minor, whole, t == 10 || t == 100);
                }
            return out;
        }
        const long d = axis.divisions;
        for (long c = 0; c < axis.cycles; ++c) {
            const double decade = axis.from * std::pow(10.0, static_cast<double>(c));
            for (long j = 0; j + 1 < d; ++j) {
                const double m = 1 + 9.0 * static_cast<double>(j) / static_cast<double>(d - 1);
                const bool whole = same(m, std::round(m));
                add(decade * (whole ? std::round(m) : m), std::round(m),
                    j == 0 ? Level::Major : Level::Minor, whole, false);
            }
        }
        add(axis.from * std::pow(10.0, static_cast<double>(axis.cycles)), 10, Level::Major, true,
            false);
        return out;
    }
    case Scale::Probability:
    case Scale::Weibull: {
        std::vector<double> majors = printedPercents(axis.scale, lo, hi);
        if (majors.empty() || !same(majors.front(), lo)) majors.insert(majors.begin(), lo);
        if (!same(majors.back(), hi)) majors.push_back(hi);
        for (double v : majors) {
            out.push_back(tick(v, Level::Major, true, percentRank(axis.scale, v)));
            if (axis.scale == Scale::Weibull && same(v, kCharacteristicLife))
                out.back().text = "63.2";
        }
        minorsBetween(majors, kPercentApart);
        return out;
    }
    case Scale::Reciprocal:
    case Scale::Sqrt: {
        const std::vector<double> marks = ruler.landmarks(lo, hi);
        std::vector<double> majors{marks.front()};
        for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
            ruler.majorsBetween(marks[i], marks[i + 1], majors);
            majors.push_back(marks[i + 1]);
        }
        for (double v : majors)
            out.push_back(tick(v, Level::Major, true, roundness(v)));
        minorsBetween(majors, kMinorApart);
        return out;
    }
    }
    return out;
}

bool isRound(double value) {
    const double v = std::fabs(value);
    if (v < 1e-300) return true;
    if (!std::isfinite(v)) return false;
    // A step of at least v / 25: 5 times 10^(top - 2) or more.
    const int top = static_cast<int>(std::floor(std::log10(v)));
    for (int e = top; e >= top - 2; --e)
        for (int m : {5, 2, 1}) {
            long long k = 0;
            if (Step{m, e}.divides(v, &k) && k <= 25) return true;
        }
    return false;
}

std::string valueText(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude < 1e-12) return "0";
    char text[40];
    if (magnitude < 1e-6 || magnitude >= 1e9) {
        // 1e+12 as 1e12.
        std::snprintf(text, sizeof text, "%.5e", value);
        std::string mantissa = text;
        const auto e = mantissa.find('e');
        const int exponent = std::stoi(mantissa.substr(e + 1));
        mantissa.erase(e);
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
        return mantissa + "e" + std::to_string(exponent);
    }
    // Six significant digits, without trailing zeros.
    const int decimals = std::max(0, 5 - static_cast<int>(std::floor(std::log10(magnitude))));
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

int roundness(double value) {
    if (std::fabs(value) < 1e-12) return -1000;
    const double magnitude = std::fabs(value);
    for (int e = 15; e > -15; --e) {
        const double m = magnitude / std::pow(10.0, e);
        if (m < 1 - 1e-9 || !same(m, std::round(m))) continue;
        const long digits = std::lround(m);
        const int kind = digits == 1 ? 0 : digits == 5 ? 1 : digits == 2 ? 2 : 3;
        return -4 * e + kind;
    }
    return 1000;
}

} // namespace paper
