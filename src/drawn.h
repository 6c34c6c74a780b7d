// The window's own papers, lin-log and polar, handed to the paper engine:
// the settings record as the engine's grid and back, and what DrawGraph
// rules for a grid. With them the engine makes the paper of the settings
// on a sheet: for File > Export... and for the renderer.
#pragma once

#include "win16/windows.h"

#include "paper/grid.h"
#include "paper/kind.h"
#include "paper/options.h"

#include <vector>

// The paper of the settings record as it stands: LinLog decides the kind,
// the lin flags the scales.
paper::Grid RecordGrid(void);
// Sets the record's kind, flags and counts to a grid's.
void SetRecord(const paper::Grid &grid);

// What DrawGraph rules for a grid over width x height device units: each
// place once, at its widest pen. The record is as it was afterwards.
std::vector<paper::GridStroke> DrawnStrokes(const paper::Grid &grid, int width, int height);

// The kind of a list (the engine's, made with DrawnStrokes) that rules the
// record's paper: lin-log or polar, as LinLog says; nullptr for none.
const paper::Kind *RecordKind(const std::vector<paper::Kind> &kinds);
// The kind's counts in values set to the record's; throws paper::Error
// when the kind's options refuse a count the record holds (the window
// rules them all the same).
void SetRecordValues(const paper::Kind &kind, paper::Values &values);
