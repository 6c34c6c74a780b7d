// The Borland custom controls (bwcc.dll): the dialog class bordlg and the
// control classes BorBtn, BorRadio, BorCheck, BorShade and BorStatic that
// dialog templates name. LoadLibrary("bwcc.dll") registers them; the dialog
// manager asks here whether a class exists and has the control built.
#pragma once

#include "win16/rc/resources.h"

#include <string_view>

class QWidget;

namespace win16::bwcc {

// Makes the six class names known. Called by LoadLibrary("bwcc.dll");
// calling it again changes nothing.
void registerClasses();

// True for bordlg, BorBtn, BorRadio, BorCheck, BorShade and BorStatic (case
// not significant) once registerClasses() has run; false before.
bool isRegistered(std::string_view className);

// Builds the control of one template entry whose class is one of the five
// BWCC control classes, as a child of parent (which owns it). The caller
// gives it its geometry, text font and enabled state. nullptr for a class
// that is not a BWCC control class.
QWidget *createControl(const rc::ControlTemplate &control, QWidget *parent);

// Gives a dialog of class bordlg its surface: the grey, chiselled look.
void decorateDialog(QWidget *dialog);

} // namespace win16::bwcc
