// The scales printed round and under a Smith chart of radius R about c.
//
// Rings outside the rim, from the inside out: the angle of the reflection
// coefficient in degrees (0 at the right end, 90 above, +-180 at the
// left), wavelengths toward the load (0 at the left end, counter-
// clockwise to 0.5) and toward the generator (0 at the left end,
// clockwise, 0.25 at the right end); numbered every 10 degrees and every
// 0.01 wavelength, finer ticks between.
//
// Rulers under the chart, each as long as its radius from below its
// centre rightwards, for dividers set from the centre to a point: SWR s
// at R (s - 1) / (s + 1), return loss L dB at R 10^(-L/20), the
// reflection coefficient's magnitude at R |G|.
#pragma once

#include "paper/scale_marks.h"

#include <string>
#include <vector>

namespace paper {

// The rings on `sheet`, their numbers added to `labels`; returns the
// radius that the outermost numbers reach, plus a label's spacing.
double addSmithRings(Sheet &sheet, Point c, double R, const SidePens &pens, const LabelStyle &style,
                     std::vector<Label> &labels);

// What each ring is, from the outermost in: the key printed under them.
std::vector<std::string> smithRingKey();

// The rulers on `sheet` from the height `top` down, their numbers and
// names added to `labels`; returns the height their numbers reach.
double addSmithRulers(Sheet &sheet, Point c, double R, double top, const SidePens &pens,
                      const LabelStyle &style, std::vector<Label> &labels);

} // namespace paper
