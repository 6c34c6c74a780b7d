// The library's entry points: registration of the six classes, the control
// factory and the dialog surface.
#include "win16/bwcc/bwcc.h"

#include "win16/bwcc/accessibility.h"
#include "win16/bwcc/bitmap_picture.h"
#include "win16/bwcc/check_buttons.h"
#include "win16/bwcc/look.h"
#include "win16/bwcc/push_button.h"
#include "win16/bwcc/shade.h"
#include "win16/bwcc/static_text.h"
#include "win16/rc/styles.h"
#include "win16/user/control.h"
#include "win16/user/control_classes.h"
#include "win16/user/dialog.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <cctype>

namespace win16::bwcc {

namespace {

constexpr std::array<std::string_view, 6> kClassNames = {"bordlg",   "BorBtn",   "BorRadio",
                                                         "BorCheck", "BorShade", "BorStatic"};
constexpr uint32_t kBitmapStyle = 0x8000; // a BorBtn that is a picture

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// F1 in a bordlg dialog is the Help button's key as Esc is Cancel's: it
// presses the Help button, and a modal dialog without one still gets its
// command, so that its procedure can answer with help. A modeless dialog
// without a Help button shares the keyboard with the program's loop and
// takes no command it did not offer.
bool helpKey(user::Dialog &dialog) {
    user::Control *button = dialog.control(kHelpId);
    if (button && !button->usable()) return true;
    if (!button && !dialog.modal()) return false;
    dialog.command(kHelpId);
    return true;
}

} // namespace

void registerClasses() {
    installAccessibility();
    for (std::string_view name : kClassNames) {
        user::ControlClass cls;
        if (sameName(name, "bordlg")) {
            cls.decorateDialog = decorateDialog;
            cls.helpKey = helpKey;
        } else
            cls.create = createControl;
        user::registerControlClass(name, std::move(cls));
    }
}

bool isRegistered(std::string_view className) {
    return std::any_of(kClassNames.begin(), kClassNames.end(),
                       [&](std::string_view n) { return sameName(n, className); }) &&
           user::findControlClass(className);
}

QWidget *createControl(const rc::ControlTemplate &control, QWidget *parent) {
    if (!isRegistered(control.className)) return nullptr;
    const std::string_view cls = control.className;
    const QString text = QString::fromStdString(control.text);
    const uint32_t style = control.style;
    const int id = control.id;

    if (sameName(cls, "BorBtn")) {
        if (style & kBitmapStyle) return new BitmapPicture(id, parent);
        return new PushButton(id, text, (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON, parent);
    }
    if (sameName(cls, "BorRadio")) return new RadioButton(id, text, style, parent);
    if (sameName(cls, "BorCheck")) return new CheckBox(id, text, style, parent);
    if (sameName(cls, "BorStatic")) return new StaticText(id, text, style, parent);
    if (sameName(cls, "BorShade")) {
        auto *shade = new Shade(id, int(style & 0xF), text, parent);
        shade->lower(); // under the controls it frames
        return shade;
    }
    return nullptr; // bordlg is a dialog class, not a control
}

void decorateDialog(QWidget *dialog) {
    dialog->setPalette(look::palette());
    dialog->setBackgroundRole(QPalette::Window);
    dialog->setAutoFillBackground(true);
}

} // namespace win16::bwcc
