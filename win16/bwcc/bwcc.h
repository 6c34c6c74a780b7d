// The Borland custom controls (bwcc.dll): the dialog class bordlg and the
// control classes BorBtn, BorRadio, BorCheck, BorShade and BorStatic that
// dialog templates name. LoadLibrary("bwcc.dll") registers them with the
// window system (user/control_classes.h), which builds them by class name.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include "win16/rc/resources.h"

#include <string_view>

class QWidget;

namespace win16::bwcc {

// The id a BWCC dialog's Help button wears: F1 presses it.
inline constexpr int16_t kHelpId = 998;

// Puts bwcc.dll where LoadLibrary finds it, as installing the library on
// the system does: from then on LoadLibrary("bwcc.dll") runs
// registerClasses. Called by the process entry of a program that links it.
void installLibrary();

// Registers the six classes with the window system. Run by
// LoadLibrary("bwcc.dll"); running it again changes nothing.
void registerClasses();

// True for bordlg, BorBtn, BorRadio, BorCheck, BorShade and BorStatic (case
// not significant) once registerClasses() has run; false before.
bool isRegistered(std::string_view className);

// Builds the control of one template entry whose class is one of the five
// BWCC control classes, as a child of parent (which owns it), with its text
// set. The caller gives it its geometry, font, visibility and enabled state.
// nullptr for a class that is not a BWCC control class (bordlg included) or
// before registerClasses().
//
//   BorBtn          a QPushButton (BS_DEFPUSHBUTTON: setDefault(true)); ids
//                   1, 2, 998 wear the OK, Cancel, Help faces and their
//                   text() is that word. Style 0x8000: a plain QWidget
//                   showing bitmap 1000 + id, no focus.
//   BorRadio        a QRadioButton, not auto-exclusive: a click on an auto
//                   radio button (BS_AUTORADIOBUTTON) checks it and never
//                   unchecks it; unchecking the rest of its WS_GROUP group
//                   is the dialog manager's. Plain BS_RADIOBUTTON: no change.
//   BorCheck        a QCheckBox; auto styles step their state on a click.
//   BorShade        a QWidget that paints only edges (and a group panel's
//                   caption, its text), transparent to the mouse, no focus,
//                   stacked under its siblings.
//   BorStatic       a QLabel painting its '&' as an underlined mnemonic.
//
// Buttons grab no Qt shortcut for their '&' mnemonic (mnemonics are
// IsDialogMessage's); a later setText() grabs one again, so follow it with
// setShortcut(QKeySequence()).
QWidget *createControl(const rc::ControlTemplate &control, QWidget *parent);

// Gives a dialog of class bordlg its surface: the grey, chiselled look.
void decorateDialog(QWidget *dialog);

} // namespace win16::bwcc
