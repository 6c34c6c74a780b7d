// Dialogs from templates.
#include "win16/user/accessibility.h"
#include "win16/user/activity.h"
#include "win16/user/class_control.h"
#include "win16/user/control_classes.h"
#include "win16/user/dialog_manager.h"
#include "win16/user/input_filter.h"
#include "win16/user/overlapped_window.h"
#include "win16/user/standard_controls.h"
#include "win16/user/top_level.h"
#include "win16/user/window_class.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QWindow>

#include <strings.h>

namespace win16::user {
namespace {

// A class of the program's own (RegisterClass) that a template names for a
// control; nullptr for a standard class or one a library registered.
const WindowClass *programClass(const std::string &name) {
    if (isStandardClass(name) || findControlClass(name)) return nullptr;
    return findClass(name.c_str());
}

// A control class the window system knows: a standard one, one a library
// registered or one the program registered.
bool classAvailable(const std::string &name) {
    return isStandardClass(name) || findControlClass(name) || programClass(name);
}

// A dialog class a library registered (empty: the standard dialog class).
const ControlClass *dialogClass(const std::string &name) {
    const ControlClass *cls = findControlClass(name);
    return cls && cls->decorateDialog ? cls : nullptr;
}

QWidget *createControl(const rc::ControlTemplate &c, QWidget *surface) {
    if (isStandardClass(c.className)) return createStandardControl(c, surface);
    if (programClass(c.className)) return ClassControl::makeWidget(surface);
    const ControlClass *cls = findControlClass(c.className);
    return cls && cls->create ? cls->create(c, surface) : nullptr;
}

QFont fontOf(const rc::DialogTemplate &t) {
    if (t.fontName.empty() || !strcasecmp(t.fontName.c_str(), "System")) {
        QFont font = systemDialogFont();
        if (t.fontSize > 0) font.setPointSize(t.fontSize);
        return font;
    }
    QFont font(QString::fromStdString(t.fontName));
    if (t.fontSize > 0) font.setPointSize(t.fontSize);
    return font;
}

// Where dialog coordinates start: the owner's client area, else the screen.
QPoint originFor(HWND owner) {
    Window *w = findWindow(topLevelOf(owner));
    if (!w || !w->widget()) return {0, 0};
    QWidget *area = w->widget();
    if (auto *o = dynamic_cast<OverlappedWindow *>(w)) area = o->client();
    return area->mapToGlobal(QPoint(0, 0));
}
// A control's rectangle in pixels. A drop-down list's template height is
// its dropped list's; closed, it is one line high.
QRect placeOf(const rc::ControlTemplate &c, const QWidget &w, const QSize &base) {
    QRect r = dialogUnitsToPixels(base, c.x, c.y, c.cx, c.cy);
    if (qobject_cast<const QComboBox *>(&w) && (c.style & CBS_TYPEMASK) != CBS_SIMPLE)
        r.setHeight(closedComboHeight(w));
    return r;
}

// A one-line static text gets the room its text needs at the dialog font.
void fitText(Control &c) {
    if (c.type() != Control::Type::Static) return;
    if (auto *text = dynamic_cast<StaticControl *>(c.widget())) {
        text->fitText();
    } else if (auto *label = qobject_cast<QLabel *>(c.widget()); label) {
        QFontMetrics fm = label->fontMetrics();
        QSize needed = fm.size(Qt::TextShowMnemonic, label->text());
        label->setGeometry(fitTextPlace(label->geometry(), needed, fm.height(), label->alignment(),
                                        label->parentWidget()->rect()));
    }
}
} // namespace

QFont systemDialogFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

QSize dialogBaseUnits(const QFont &font) {
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((width / 26 + 1) / 2, fm.height());
}

QRect dialogUnitsToPixels(const QSize &base, int x, int y, int cx, int cy) {
    auto mul = [](int v, int b, int d) { return (v * b + (v >= 0 ? d / 2 : -d / 2)) / d; };
    return QRect(mul(x, base.width(), 4), mul(y, base.height(), 8), mul(cx, base.width(), 4),
                 mul(cy, base.height(), 8));
}

HWND createDialogIndirect(const rc::DialogTemplate &t, HWND owner, DialogProcedure procedure,
                          LPARAM initParam, bool modal) {
    if (!QApplication::instance()) return 0;
    if (!t.className.empty() && !dialogClass(t.className)) return 0;
    for (const rc::ControlTemplate &c : t.controls)
        if (!classAvailable(c.className)) return 0;
    installInputFilter();
    installAccessibility();
    Activity activity;

    auto made =
        std::make_unique<Dialog>(std::move(procedure), t.style, QString::fromStdString(t.caption));
    Dialog *dialog = made.get();
    dialog->setOwner(topLevelOf(owner));
    HWND hDlg = addWindow(std::move(made));
    if (!hDlg) return 0;

    QWidget *surface = dialog->surface();
    surface->setFont(fontOf(t));
    if (!t.className.empty()) {
        const ControlClass *cls = dialogClass(t.className);
        cls->decorateDialog(surface);
        dialog->setHelpKey(cls->helpKey);
    }
    QSize base = dialogBaseUnits(surface->font());

    for (const rc::ControlTemplate &c : t.controls) {
        QWidget *w = createControl(c, surface);
        if (!w) {
            destroyWindow(hDlg);
            return 0;
        }
        w->setFont(surface->font());
        w->setGeometry(placeOf(c, *w, base));
        w->setEnabled(!(c.style & WS_DISABLED));
        w->setVisible((c.style & WS_VISIBLE) != 0);
        const WindowClass *own = programClass(c.className);
        std::unique_ptr<Control> control = own ? std::make_unique<ClassControl>(hDlg, c, w, *own)
                                               : std::make_unique<Control>(hDlg, c, w);
        if (control->type() == Control::Type::Static ||
            control->type() == Control::Type::GroupBox || control->type() == Control::Type::Other)
            w->setFocusPolicy(Qt::NoFocus);
        else if (w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        w->raise(); // later controls lie over earlier ones
        const HWND made = dialog->addControl(std::move(control));
        // A control of the program's class hears that it is made.
        if (own && made) SendMessage(made, WM_CREATE, 0, 0);
    }

    QRect frame = dialogUnitsToPixels(base, t.x, t.y, t.cx, t.cy);
    surface->setFixedSize(frame.size());
    for (Control *c : dialog->controls())
        fitText(*c);
    // The window: the surface, or the caption the dialog draws around it.
    QWidget *top = dialog->widget();
    if (top != surface) top->adjustSize();
    QPoint at = keptOnScreen(originFor(owner) + frame.topLeft(), top->size(),
                             screenAreaFor(dialog->owner()));
    top->move(at);
    makeTransientFor(top, dialog->owner());

    dialog->startNotifying();
    Control *first = dialog->firstTabStop();
    HWND firstHandle = first ? first->handle() : 0;
    if (dialog->deliver(WM_INITDIALOG, firstHandle, initParam)) {
        if (auto *d = findWindowAs<Dialog>(hDlg)) d->focus(d->firstTabStop());
    }
    auto *d = findWindowAs<Dialog>(hDlg);
    if (!d) return 0;
    nameFields(*d);
    if (!modal && (t.style & WS_VISIBLE) && !d->ended()) {
        d->widget()->show();
        bringToFront(d->widget());
    }
    return hDlg;
}

} // namespace win16::user
