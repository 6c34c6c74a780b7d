// Axis transforms: how far along an axis a value lies on linear, log,
// reciprocal, square-root, normal-probability and Weibull paper, and the
// lines such an axis carries, each with its true value for a label.
#pragma once

#include "paper/sheet.h"

#include <numbers>
#include <string>
#include <vector>

namespace paper {

// Weibull paper's characteristic life: the percentage failed when t is the
// scale parameter, F = 1 - 1/e, where ln(-ln(1 - F)) = 0 (63.212...).
constexpr double kCharacteristicLife = 100 * (1 - 1 / std::numbers::e);

enum class Scale { Linear, Log, Reciprocal, Sqrt, Probability, Weibull };

// The scales by the names the command line takes: lin, log, reciprocal,
// sqrt, probability, weibull.
const std::vector<std::string> &scaleNames();
Scale scaleNamed(const std::string &name);
const char *nameOf(Scale scale);

// The inverse of the standard normal distribution function: the z with
// P(Z <= z) = p, for 0 < p < 1; accurate to about 1e-15.
double inverseNormal(double p);

// The value a scale rules evenly: v on a linear axis, log10 v, 1 / v,
// sqrt v, the normal quantile of v percent, ln(-ln(1 - v percent)).
double transformed(Scale scale, double value);

struct Axis {
    Scale scale = Scale::Linear;
    // The values at the start (left or bottom) and at the end of the axis;
    // percent on probability and Weibull axes. A log axis ends `cycles`
    // decades after `from`.
    double from = 0, to = 1;
    long majors = 10, minors = 10;   // linear: major divisions, each in minors
    long cycles = 1, divisions = 10; // log: lines a cycle, counting both ends
    // Log: graded cycles in place of `divisions` equal steps, as printed log
    // paper is: 1 to 2 by 0.1, 2 to 5 by 0.2, 5 to 10 by 0.5, majors at the
    // whole numbers.
    bool graded = false;
    // Log: the labels number each cycle's lines 1 to 9 and the last cycle's
    // end 1, as on blank log paper, in place of their true values.
    bool numberCycles = false;
    // Log: each cycle exactly this long (mm) on the paper, 0 to fill the
    // room; with fitCycles, as many cycles as fit.
    double cycleLength = 0;
    bool fitCycles = false;

    // Where a value lies: 0 at `from`, 1 at `to`.
    double fraction(double value) const;
};

// A line across the axis at `value`; labelled ones carry their text and a
// rank (lower first) for when not every label has room.
struct Tick {
    double value = 0;
    Level level = Level::Minor;
    bool labelled = false;
    std::string text;
    int rank = 0;
    bool heavy = false; // a major line heavier than the others: a graded cycle's end
};

// The lines of an axis `length` mm long, from `from` to `to`, both ends
// among them as major lines:
// - linear: the major and minor divisions, majors labelled;
// - log: each cycle's lines, a major line at each decade, and labels on
//   the lines whose value is a whole multiple of its decade; graded: the
//   lines of the finest grading whose lines stay 0.5 mm apart (the 0.1
//   steps dropped first, then the 0.2, then the 0.5, then the whole
//   numbers), majors and labels at the whole numbers, the cycles' ends
//   heavy;
// - probability and Weibull: the values printed papers carry (0.01 ... 1,
//   2, 5, 10, 20, ... 98, 99 ... 99.99 percent; Weibull's characteristic life,
//   labelled 63.2),
//   major and labelled, with round minor values between them as far as
//   they stay 1 mm apart;
// - reciprocal and square root: major and labelled lines at round values
//   (see isRound) 8 to 24 mm apart where the scale leaves room for it,
//   finer where it stretches, and the powers of ten among them; between two
//   major lines, minor lines at every multiple of one round step that
//   divides both, the finest whose lines stay 0.8 mm apart.
std::vector<Tick> ticks(const Axis &axis, double length);

// Whether a value is round as a scale's labels want it: a whole multiple
// of 1, 2 or 5 times a power of ten, at most 25 of them (2.2, 14, 250,
// 0.05; not 2.22, 265 or 27).
bool isRound(double value);

// A value as its label shows it: at most six significant digits, no
// trailing zeros, no exponent between 1e-6 and 1e9.
std::string valueText(double value);

// How round a value is, for choosing among labels that collide: 0 for 0,
// then tens before fives before twos before the rest, larger powers of ten
// first (100 before 10 before 50 before 20 before 1 before 5 before 3).
int roundness(double value);

} // namespace paper
