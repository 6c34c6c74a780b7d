// Paper to scale: fits the settings record's counts to lengths on the
// sheet, so that DrawGraph, ruling the area it is given, rules cells and
// cycles of those lengths, and places that area on the sheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SheetLengths {
    std::optional<double> cell, cycle, margin; // points
};

// The blank border (points): --margin, else 10 mm with a cell or a cycle,
// else none.
double marginOf(const SheetLengths &lengths);

struct Sheet {
    double unit = 1;           // points a device unit
    int width = 0, height = 0; // the area DrawGraph rules, in device units
    double left = 0, top = 0;  // its top left corner on the sheet, in points
    std::string error;         // why the lengths do not fit, or empty
};

// The device unit for a vector page: the page in at most 32000 units, a
// cell (or else a cycle) a whole number of them. Empty error on success.
Sheet vectorUnit(const SheetLengths &lengths, double pageWidth, double pageHeight);

// Lays out a sheet of pageWidth x pageHeight points in units of sheet.unit
// points, changing the counts of the current settings. With wholeUnits the
// area starts on a whole unit (a pixel).
Sheet layOut(const SheetLengths &lengths, Sheet sheet, double pageWidth, double pageHeight,
             bool wholeUnits);
