// How each printer's prints come out, as measured on the calibration sheet
// and stored by `rulivane-render calibrate` in the calibration store
// (calibration_store.h).
#pragma once

#include "paper/options.h"
#include "paper/write/pdf.h"
#include "tools/rulivane-render/calibration_store.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

using Correction = calibration::Correction;

// The correction stored for a queue, or nothing. Fails with one line when
// the store cannot be read or is not a calibration store; a store in a
// folder that is not the user's own is not used: `required`, that is one
// line and the end, else one line and no correction.
std::optional<Correction> correctionFor(const std::string &queue, bool required);

using calibration::pageScale;

// The options of calibrate but --help, as its command line takes them.
const std::vector<paper::Option> &calibrateOptions();

// rulivane-render calibrate [QUEUE] --measured ACROSS,DOWN | --show | --reset:
// the exit status.
int calibrate(const QStringList &arguments);
