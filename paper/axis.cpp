#include "paper/axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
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

// The ladder of round steps: 1, 2 and 5 times a power of ten, the
// largest at most `most`.
std::vector<double> ladderDown(double most, double least) {
    std::vector<double> steps;
    for (int e = static_cast<int>(std::floor(std::log10(most))) + 1; e > -20; --e) {
        const double ten = std::pow(10.0, e);
        for (double m : {5.0, 2.0, 1.0}) {
            const double s = m * ten;
            if (s > most) continue;
            if (s < least) return steps;
            steps.push_back(s);
        }
    }
    return steps;
}

class Ruler {
  public:
    Ruler(const Axis &axis, double length) : axis_(axis), length_(length) {}
    double at(double v) const { return axis_.fraction(v) * length_; } // mm from the start
    double gap(double a, double b) const { return std::fabs(at(b) - at(a)); }

    // The multiples of the finest round step strictly between a and b
    // (a < b) that lie `apart` mm from each other and from a and b.
    std::vector<double> roundBetween(double a, double b, double apart) const {
        std::vector<double> best;
        const auto steps = ladderDown(b - a, (b - a) / 2000);
        for (double s : steps) {
            std::vector<double> found;
            bool fits = true;
            for (long k = static_cast<long>(std::floor(a / s)) + 1;; ++k) {
                const double v = k * s;
                if (v > b || same(v, b)) break;
                if (same(v, a) || gap(a, v) < apart || gap(v, b) < apart) continue;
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

    // Round values at least `apart` mm apart between a and b (both kept),
    // finer wherever the scale leaves room.
    void refine(double a, double b, double apart, std::vector<double> &out) const {
        const auto inner = roundBetween(a, b, apart);
        double from = a;
        for (double v : inner) {
            refine(from, v, apart, out);
            out.push_back(v);
            from = v;
        }
        if (!inner.empty()) refine(from, b, apart, out);
    }

  private:
    const Axis &axis_;
    double length_;
};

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
    return {value, level, labelled, labelled ? valueText(value) : std::string(), rank};
}

} // namespace

const std::vector<std::string> &scaleNames() {
    static const std::vector<std::string> names{"lin",  "log",         "reciprocal",
                                                "sqrt", "probability", "weibull"};
    return names;
}

Scale scaleNamed(const std::string &name) {
    const auto &names = scaleNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Scale>(i);
    throw Error("unknown scale '" + name + "'");
}

const char *nameOf(Scale scale) {
    return scaleNames()[static_cast<std::size_t>(scale)].c_str();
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
    switch (scale) {
    case Scale::Linear:
        return value;
    case Scale::Log:
        return std::log10(value);
    case Scale::Reciprocal:
        return 1 / value;
    case Scale::Sqrt:
        return std::sqrt(value);
    case Scale::Probability:
        return inverseNormal(value / 100);
    case Scale::Weibull:
        return std::log(-std::log1p(-value / 100));
    }
    return value;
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
            for (double v : ruler.roundBetween(majors[i], majors[i + 1], apart))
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
        const long d = axis.divisions;
        for (long c = 0; c < axis.cycles; ++c) {
            const double decade = axis.from * std::pow(10.0, static_cast<double>(c));
            for (long j = 0; j + 1 < d; ++j) {
                const double m = 1 + 9.0 * static_cast<double>(j) / static_cast<double>(d - 1);
                const bool whole = same(m, std::round(m));
                const double v = decade * (whole ? std::round(m) : m);
                out.push_back(
                    tick(v, j == 0 ? Level::Major : Level::Minor, whole, whole ? roundness(v) : 0));
            }
        }
        const double end = axis.from * std::pow(10.0, static_cast<double>(axis.cycles));
        out.push_back(tick(end, Level::Major, true, roundness(end)));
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
        minorsBetween(majors, 1.0);
        return out;
    }
    case Scale::Reciprocal:
    case Scale::Sqrt: {
        std::vector<double> majors{lo};
        ruler.refine(lo, hi, 10.0, majors);
        majors.push_back(hi);
        for (double v : majors)
            out.push_back(tick(v, Level::Major, true, roundness(v)));
        minorsBetween(majors, 1.2);
        return out;
    }
    }
    return out;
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
