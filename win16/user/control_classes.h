// Classes a library registers with the window system by name, as a
// custom-control library does: the dialog manager builds a template's
// control, or gives a dialog its surface, through the class registered under
// the name the template gives. It knows no library by name.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/rc/resources.h"

#include <functional>
#include <string_view>

class QWidget;

namespace win16::user {

class Dialog;

struct ControlClass {
    // Builds the control of one template entry as a child of parent (which
    // owns it), with its text set; the dialog manager gives it its geometry,
    // font, visibility and enabled state. Empty for a dialog class.
    std::function<QWidget *(const rc::ControlTemplate &control, QWidget *parent)> create;
    // Gives a dialog of this class its surface. Empty for a control class.
    std::function<void(QWidget *surface)> decorateDialog;
    // What F1 does in a dialog of this class; true when it took the key.
    // Empty: F1 is not the dialog's key.
    std::function<bool(Dialog &dialog)> helpKey;
};

// Registers (or registers again, replacing) a class under name; names are
// compared without regard to case. A class stays registered until the end.
void registerControlClass(std::string_view name, ControlClass cls);

// The class registered under name, nullptr for none.
const ControlClass *findControlClass(std::string_view name);

} // namespace win16::user
