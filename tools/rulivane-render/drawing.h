// The kinds the renderer makes: the engine's registry with the program's
// drawing (src/drawn.h) ruling lin-log and polar paper, and the sheet that
// calibrates a printer.
#pragma once

#include "paper/grid.h"
#include "paper/kind.h"

#include <vector>

namespace render {

// Every kind the renderer makes, in the order its help lists them: the
// engine's, lin-log and polar ruled by DrawGraph, and last the sheet that
// calibrates a printer.
const std::vector<paper::Kind> &kinds();
// That sheet, which measures a printer as it is, uncorrected.
const paper::Kind &calibrationSheet();
// A kind of kinds() by its word, or nullptr.
const paper::Kind *kindNamed(const std::string &word);

} // namespace render
