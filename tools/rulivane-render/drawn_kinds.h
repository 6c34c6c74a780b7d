// The program's own papers as kinds of the command line: linlog and polar,
// whose options mirror the parameter dialogs' fields. They set the settings
// record, and DrawGraph draws the paper into a sheet.
#pragma once

#include "paper/kind.h"
#include "tools/rulivane-render/recorded_sheet.h"
#include "win16/windows.h"

#include <QStringList>

namespace render {

// linlog and polar.
std::vector<paper::Kind> drawnKinds();

// Whether a kind is drawn by DrawGraph.
bool isDrawn(const paper::Kind &kind);

// Why these values make no trace of the program's drawing calls (the
// paper is ruled by formula, or has words beside it), or nothing.
std::string traceRefusal(const paper::Values &values);

// The renderer's arguments without a kind that rule the same paper: how
// these kinds make a trace of the program's drawing calls.
QStringList plainArguments(const paper::Kind &kind, const paper::Values &values);

// DrawGraph for the current settings into an area of width x height units
// placed on `page`, through a recording context.
void drawInto(paper::Sheet &page, int width, int height, int dotsPerInch,
              const Placement &placement, const paper::Pen &minor, const paper::Pen &major);

} // namespace render

// A COLORREF as the engine's colour.
paper::Rgb rgbOf(COLORREF color);
