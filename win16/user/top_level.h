// Small services for the layer's top-level widgets.
#pragma once

#include "win16/windows.h"

class QWidget;

namespace win16::user {

// Raises and activates a shown top-level widget.
void bringToFront(QWidget *topLevel);
// Keeps a dialog or box above its owner's window.
void makeTransientFor(QWidget *topLevel, HWND owner);

} // namespace win16::user
