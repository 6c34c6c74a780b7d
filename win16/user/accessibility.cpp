#include "win16/user/accessibility.h"

#include "win16/rc/styles.h"
#include "win16/user/class_control.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/overlapped_window.h"
#include "win16/user/standard_controls.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace win16::user {
namespace {

// The window or control whose own widget (not a part of it) this is.
Window *windowShownBy(QObject *object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    Window *w = findWindow(windowOfWidget(widget));
    if (!w) return nullptr;
    if (w->widget() == widget) return w;
    if (auto *o = dynamic_cast<OverlappedWindow *>(w); o && o->client() == widget) return w;
    return nullptr;
}

bool showsText(uint32_t style) {
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

bool showsText(const Control &c) {
    return c.type() == Control::Type::Static && showsText(c.style());
}

// A static text as it reads: its '&' marks a mnemonic unless SS_NOPREFIX.
QString spokenText(const Control &c) {
    return c.style() & SS_NOPREFIX ? c.text() : withoutMnemonic(c.text());
}

class ButtonAccessible : public QAccessibleWidget {
  public:
    ButtonAccessible(QAbstractButton *button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutMnemonic(button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
            if (auto *box = qobject_cast<QCheckBox *>(button()))
                s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        }
        s.pressed = button()->isDown();
        if (auto *push = qobject_cast<QPushButton *>(button())) s.defaultButton = push->isDefault();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override {
        if (widget()->isEnabled() && (name == pressAction() || name == toggleAction()))
            button()->click(); // as the mouse does: the dialog is told
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// A widget whose name comes from the window system rather than Qt.
class NamedAccessible : public QAccessibleWidget {
  public:
    NamedAccessible(QWidget *widget, QAccessible::Role role, std::function<QString()> name)
        : QAccessibleWidget(widget, role), name_(std::move(name)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return name_();
        return QAccessibleWidget::text(t);
    }

  private:
    std::function<QString()> name_;
};

// A control's interface, decided by the kind of widget that shows it (the
// widget may be asked for before the dialog has taken it as a control);
// its name is read from the control when a reader asks.
QAccessibleInterface *controlAccessible(QWidget *widget) {
    const auto control = [widget] { return findWindowAs<Control>(windowOfWidget(widget)); };
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QAccessible::Role role = qobject_cast<QRadioButton *>(button)
                                           ? QAccessible::RadioButton
                                       : qobject_cast<QCheckBox *>(button) ? QAccessible::CheckBox
                                                                           : QAccessible::Button;
        return new ButtonAccessible(button, role);
    }
    if (qobject_cast<QGroupBox *>(widget))
        return new NamedAccessible(widget, QAccessible::Grouping, [control] {
            Control *c = control();
            return c ? withoutMnemonic(c->text()) : QString();
        });
    const auto *plain = dynamic_cast<StaticControl *>(widget);
    if (!plain && !qobject_cast<QLabel *>(widget)) return nullptr; // Qt's own, named by nameFields
    const bool text = !plain || showsText(plain->staticStyle());
    return new NamedAccessible(widget, text ? QAccessible::StaticText : QAccessible::Graphic,
                               [control] {
                                   Control *c = control();
                                   return c && showsText(*c) ? spokenText(*c) : QString();
                               });
}

QAccessibleInterface *accessibleOf(const QString &, QObject *object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (Window *w = windowShownBy(widget)) {
        switch (w->kind()) {
        case Window::Kind::Overlapped: {
            auto *o = static_cast<OverlappedWindow *>(w);
            if (widget != o->client()) return new QAccessibleWidget(widget, QAccessible::Window);
            const HWND hwnd = o->handle();
            return new NamedAccessible(widget, QAccessible::Graphic, [hwnd] {
                auto *now = findWindowAs<OverlappedWindow>(hwnd);
                return now ? now->pictureName() : QString();
            });
        }
        case Window::Kind::Dialog:
            return new QAccessibleWidget(widget, QAccessible::Dialog);
        case Window::Kind::Control:
            break;
        }
    }
    // A control of the program's own class: a picture it names.
    if (auto *own = dynamic_cast<ClassControl *>(findWindow(windowOfWidget(widget)));
        own && own->widget() == widget) {
        const HWND hwnd = own->handle();
        return new NamedAccessible(widget, QAccessible::Graphic, [hwnd] {
            auto *now = findWindowAs<ClassControl>(hwnd);
            return now ? now->pictureName() : QString();
        });
    }
    // A control: a child of a dialog's surface.
    QWidget *parent = widget->parentWidget();
    Window *owner = parent ? windowShownBy(parent) : nullptr;
    if (!owner || owner->kind() != Window::Kind::Dialog) return nullptr;
    return controlAccessible(widget);
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(accessibleOf);
}

QString withoutMnemonic(const QString &text) {
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 >= text.size()) break;
            ++i;
        }
        spoken += text.at(i);
    }
    return spoken;
}

void nameFields(Dialog &dialog) {
    const Control *label = nullptr;
    for (Control *c : dialog.controls()) {
        switch (c->type()) {
        case Control::Type::Edit:
        case Control::Type::ComboBox:
        case Control::Type::ListBox:
            if (c->widget()) c->widget()->setAccessibleName(label ? spokenText(*label) : QString());
            break;
        case Control::Type::Other:
            continue; // a panel or a picture does not part a label from its field
        default:
            break;
        }
        label = showsText(*c) ? c : nullptr;
    }
}

} // namespace win16::user
