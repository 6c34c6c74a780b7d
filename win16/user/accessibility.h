// What the window system tells screen readers (through Qt's accessibility
// interfaces, which AT-SPI reads): each window and control with its role
// and name, as the platform's dialog manager gives them.
//
//   overlapped window   a window named by its title; its client area a
//                       graphic named by SetPictureName
//   dialog              a dialog named by its caption
//   push button         a button named by its text without the '&'
//   check box, radio    a check box or radio button, checkable, with its
//   button              checked state
//   static text         text (a static icon: a graphic)
//   group box           a grouping named by its title
//   edit field, list,   named by the static text just before it in the
//   drop-down list      template, as the platform does for a dialog
//
// Controls of a registered class that the window system cannot tell (a
// library's panels and pictures) are left to that library's own factory.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include <QString>

namespace win16::user {

class Dialog;

// Installs the window system's accessibility factory with Qt; once.
void installAccessibility();
// A control's text as a screen reader says it: the '&' that marks a
// mnemonic left out, "&&" read as "&".
QString withoutMnemonic(const QString &text);
// Names each edit field, list and drop-down list of the dialog by the
// static text before it.
void nameFields(Dialog &dialog);

} // namespace win16::user
