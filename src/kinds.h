// The kinds of paper the window offers after its own two: every kind of the
// engine's registry that the program's drawing does not rule, in the
// registry's order. The window knows none of them by name: a kind's menu
// item, dialog, settings keys and help topic all come from its entry here.
// This module keeps the kind chosen (nKind, in global.h) and each kind's
// values, and gives the chosen kind's sheet: what the window shows, and
// what printing and export take.
#pragma once

#include "win16/windows.h"

#include "paper/kind.h"
#include "paper/options.h"
#include "paper/sheet.h"
#include "paper/units.h"

#include <string>
#include <vector>

int16_t KindCount(void);
const paper::Kind &KindOf(int16_t i);
// The kind whose word this is (case not significant); -1 for none.
int16_t FindKind(LPCSTR lpszName);

// A kind's fields: its options, then the sheet's (its size, landscape).
const std::vector<paper::Option> &KindFields(int16_t i);
// The fields' values: each kind's defaults until they are loaded or set.
const paper::Values &KindValues(int16_t i);
void SetKindValues(int16_t i, const paper::Values &values);
// A kind's fields at their defaults.
paper::Values KindDefaults(int16_t i);

// The sheet the values name, in mm, turned for landscape; throws
// paper::Error for a sheet the engine does not know.
paper::SheetSize KindSheetSize(const paper::Values &values);
// The kind's paper of those values on a sheet of width x height mm; throws
// paper::Error naming the option ("--pitch ...") that spoils it.
paper::Sheet KindSheet(int16_t i, const paper::Values &values, double width, double height);
// The chosen kind's paper on the sheet its values name, made once and kept
// until the kind or its values change; nullptr while the window shows its
// own paper, or when the values make none.
const paper::Sheet *ChosenSheet(void);
// For printing and export: the chosen kind's paper on a sheet of width x
// height mm (a printer's paper), and whether its values name a sheet of
// their own (then *pSize is that sheet, turned if Landscape is checked). Throw paper::Error as
// KindSheet does; only while a kind is chosen (nKind >= 0).
paper::Sheet ChosenSheetOn(double width, double height);
BOOL ChosenNamesSheet(paper::SheetSize *pSize);

// The field an engine's message names first ("--pitch wants ..."), -1 for
// none; and the message with every field it names called by its label,
// as a sentence ("Pitch wants ... .").
int16_t FieldNamed(int16_t i, const std::string &message);
std::string FieldMessage(int16_t i, const std::string &message);
// The field's key in the settings file: its name in capitals, without
// dashes ("major-color": MAJORCOLOR).
std::string FieldKey(const paper::Option &field);
