// The program's drawing handed to the paper engine: the settings record as
// a grid and back, and DrawGraph's strokes for a grid. With it, every kind
// of the engine's registry can be made, lin-log and polar paper included.
#pragma once

#include "paper/grid.h"
#include "paper/kind.h"

#include <vector>

namespace render {

// The paper of the settings record as it stands: LinLog decides the kind,
// the lin flags the scales.
paper::Grid recordGrid();
// Sets the record's kind, flags and counts to a grid's.
void setRecord(const paper::Grid &grid);

// What DrawGraph rules for a grid over width x height device units: each
// place once, at its widest pen.
std::vector<paper::GridStroke> drawnStrokes(const paper::Grid &grid, int width, int height);

// Every kind the renderer makes, in the order its help lists them: the
// engine's, lin-log and polar ruled by DrawGraph, and last the sheet that
// calibrates a printer.
const std::vector<paper::Kind> &kinds();
// That sheet, which measures a printer as it is, uncorrected.
const paper::Kind &calibrationSheet();
// A kind of kinds() by its word, or nullptr.
const paper::Kind *kindNamed(const std::string &word);

} // namespace render
