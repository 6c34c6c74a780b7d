// Papers ruled along two axes, each with a transform of its own: lines
// across each axis where its values fall, labels of their true values left
// of and below the grid, and axis titles. Probability, Weibull and the
// lin-log paper with other transforms are made this way.
#pragma once

#include "paper/axis.h"
#include "paper/layout.h"
#include "paper/options.h"

#include <optional>
#include <string>
#include <vector>

namespace paper {

// --labels and --label-size, which every labelled kind takes.
std::vector<Option> labelOptions();
// --x-title and --y-title.
std::vector<Option> titleOptions();
// --NAME-from and --NAME-to: the values at the ends of the axis NAME.
std::vector<Option> rangeOptions(const std::string &name, const std::string &fromHelp,
                                 const std::string &toHelp);

// A kind's options: its own, then those of each group, then the margin and
// the lines' widths, colours and dash.
std::vector<Option> ruledOptions(std::vector<Option> own,
                                 const std::vector<std::vector<Option>> &groups);

// The labels' size and their distances, from --label-size.
struct LabelStyle {
    double size = 2.5;      // mm
    double gap = 1.625;     // between a line and its label
    double spacing = 0.625; // the least room between two labels: about a space
    double titleSize() const { return size * 1.25; }
};
// Labels `size` mm high, their distances in proportion.
LabelStyle labelStyle(double size);
LabelStyle labelStyle(const Values &values);

// The axis `name` ("x" or "y") of a paper, from the options named after
// it: NAME-major and NAME-minor on a linear axis; NAME-cycles (or --cycles),
// NAME-divisions (a count, or graded) and --cycle (each cycle's length;
// without a count of cycles chosen, as many as fit) on a log one; NAME-from
// and NAME-to where the kind takes them, each checked against what the
// scale can rule.
Axis readAxis(const Values &values, const std::string &name, Scale scale);

// Room kept beside the grid for a kind's own scales, in mm, besides what
// the labels and titles take.
struct Beside {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The paper of two axes inside the margins; `marked` is a y value ruled
// as a dashed major line (Weibull's characteristic life). A log axis of
// cycles of a given length is as long as its cycles and centred in the
// room. `beside` keeps room around the grid, and `grid` (where given)
// receives where it went.
Sheet axisPaper(const Values &values, Axis x, Axis y, double width, double height,
                std::optional<double> marked = std::nullopt, const Beside &beside = {},
                Rect *grid = nullptr);

} // namespace paper
