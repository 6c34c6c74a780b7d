// How each printer's prints come out, as measured on the calibration sheet
// and stored by `rulivane-render calibrate`: one line a queue in a file of
// its own beside the settings ($XDG_CONFIG_HOME/RULIVANE/calibration),
// written whole or not at all.
#pragma once

#include "paper/options.h"
#include "paper/write/pdf.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// What a printer made of the calibration sheet's 100 mm bars, in mm.
struct Correction {
    double across = 100, down = 100;
};

// The calibration file's path; fails when no home directory is known.
std::string calibrationPath();

// The correction stored for a queue, or nothing. Fails with one line when
// the file cannot be read or is not a calibration file.
std::optional<Correction> correctionFor(const std::string &queue);

// The stretch that makes a page come out true on that printer. A page wider
// than tall is turned onto the upright sheet, so its across is the
// printer's down.
paper::PageScale pageScale(const Correction &correction, bool wide);

// The options of calibrate but --help, as its command line takes them.
const std::vector<paper::Option> &calibrateOptions();

// rulivane-render calibrate [QUEUE] --measured ACROSS,DOWN | --show | --reset:
// the exit status.
int calibrate(const QStringList &arguments);
