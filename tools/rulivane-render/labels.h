// The numbers beside the ruled paper.
#pragma once

#include <string>
#include <vector>

struct Label {
    double x, y; // the middle of its digits, in device units of the ruled area
    std::string text;
    int align; // -1 its left end at x, 0 its centre, 1 its right end
};

// The numbers for the current settings as DrawGraph rules them into an area
// of width x height units, `gap` units from the lines they name: linear
// major lines counted from 0, each logarithmic cycle's lines 1 to 9 (and
// the next cycle's 1), polar major radials in degrees counted
// anticlockwise from the right, the circles along the radial at 0 degrees.
std::vector<Label> labels(int width, int height, double gap);
