#include "win16/user/accessibility.h"

#include "win16/rc/styles.h"
#include "win16/user/class_control.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/message_box_info.h"
#include "win16/user/overlapped_window.h"
#include "win16/user/standard_controls.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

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
    if (auto *d = dynamic_cast<Dialog *>(w); d && d->surface() == widget) return w;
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

class ButtonAccessible : public InGroup<QAccessibleWidget> {
  public:
    ButtonAccessible(QAbstractButton *button, QAccessible::Role role) : InGroup(button, role) {}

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

const char kLabelProperty[] = "win16_label";

// The label of a field (nameFields); nullptr for none.
QWidget *labelOf(const QWidget *field) {
    return qobject_cast<QWidget *>(field->property(kLabelProperty).value<QObject *>());
}

// A widget whose name comes from the window system rather than Qt. A
// static text is the label of the fields it names.
template <class Base> class Named : public Base {
  public:
    Named(QWidget *widget, QAccessible::Role role, std::function<QString()> name)
        : Base(widget, role), name_(std::move(name)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && this->widget()->accessibleName().isEmpty()) return name_();
        return Base::text(t);
    }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> found;
        if (!(match & QAccessible::Labelled) || !this->widget()->parentWidget()) return found;
        for (QObject *o : this->widget()->parentWidget()->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && labelOf(w) == this->widget())
                found.append({QAccessible::queryAccessibleInterface(w), QAccessible::Labelled});
        return found;
    }

  private:
    std::function<QString()> name_;
};
using NamedAccessible = Named<InGroup<QAccessibleWidget>>;

// A field of Qt's own (an edit field, a list, a drop-down list): Qt's own
// interface, with the window system's name (its label's text; a list's
// choice stays its value), its place in its group and its label as its
// only relation. Every other question goes to Qt's interface.
class FieldAccessible : public QAccessibleInterface {
  public:
    FieldAccessible(QWidget *field, QAccessibleInterface *qt) : field_(field), qt_(qt) {}
    ~FieldAccessible() override {
        // Qt's interface is registered too (fieldAccessible): it goes with this one.
        if (qt_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(qt_));
    }

    bool isValid() const override { return field_ && qt_->isValid(); }
    QObject *object() const override { return field_; }
    QWindow *window() const override { return qt_->window(); }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> found;
        if (QWidget *label = field_ ? labelOf(field_) : nullptr;
            label && (match & QAccessible::Label))
            found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        return found;
    }
    QAccessibleInterface *focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return qt_->childAt(x, y); }
    QAccessibleInterface *parent() const override { return accessibleParentOf(field_); }
    QAccessibleInterface *child(int index) const override { return qt_->child(index); }
    int childCount() const override { return qt_->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return qt_->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && field_) return field_->accessibleName();
        return qt_->text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override { qt_->setText(t, text); }
    QRect rect() const override { return qt_->rect(); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    QColor foregroundColor() const override { return qt_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return qt_->interface_cast(type);
    }
    void virtual_hook(int id, void *data) override { qt_->virtual_hook(id, data); }

  private:
    QPointer<QWidget> field_;
    QAccessibleInterface *qt_;
};

// Qt's own interface for a widget, made by Qt's factories while ours
// stands aside: Qt registers it under an id of its own.
QAccessibleInterface *qtAccessible(QObject *object) {
    static bool asking = false;
    if (asking) return nullptr;
    asking = true;
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(object);
    asking = false;
    return qt;
}

// The dialog: named by its caption; a message box is an alert. Its
// children are the controls no group holds (a caption the dialog draws is
// its frame, not one of them).
class DialogAccessible : public QAccessibleWidget {
  public:
    DialogAccessible(QWidget *surface, HWND hwnd)
        : QAccessibleWidget(surface, QAccessible::Dialog), hwnd_(hwnd) {}

    QAccessible::Role role() const override {
        return messageBoxInfo(hwnd_) ? QAccessible::AlertMessage : QAccessible::Dialog;
    }
    int childCount() const override { return static_cast<int>(ungrouped().size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> list = ungrouped();
        return index >= 0 && index < list.size()
                   ? QAccessible::queryAccessibleInterface(list[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child
                   ? static_cast<int>(ungrouped().indexOf(qobject_cast<QWidget *>(child->object())))
                   : -1;
    }

  private:
    QList<QWidget *> ungrouped() const {
        QList<QWidget *> list;
        auto *dialog = findWindowAs<Dialog>(hwnd_);
        if (!dialog || !dialog->surface()) return list;
        for (QObject *o : dialog->surface()->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !groupOf(w))
                list.append(w);
        return list;
    }
    HWND hwnd_;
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
        return new Named<Grouping<QAccessibleWidget>>(widget, QAccessible::Grouping, [control] {
            Control *c = control();
            return c ? withoutMnemonic(c->text()) : QString();
        });
    const auto *plain = dynamic_cast<StaticControl *>(widget);
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
        qobject_cast<QAbstractItemView *>(widget)) {
        // A field of Qt's own, named by nameFields.
        QAccessibleInterface *qt = qtAccessible(widget);
        return qt ? new FieldAccessible(widget, qt) : nullptr;
    }
    if (!plain && !qobject_cast<QLabel *>(widget)) return nullptr; // a library's own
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
            // The dialog is its window; a surface inside its own caption
            // is no further level.
            if (widget != w->widget()) return nullptr;
            return new DialogAccessible(widget, w->handle());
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
    const Control *before = nullptr;
    for (Control *c : dialog.controls()) {
        switch (c->type()) {
        case Control::Type::Edit:
        case Control::Type::ComboBox:
        case Control::Type::ListBox:
            if (QWidget *field = c->widget()) {
                const bool label = before && showsText(*before);
                const bool introduced = before && (before->type() == Control::Type::RadioButton ||
                                                   before->type() == Control::Type::CheckBox);
                field->setAccessibleName(label        ? spokenText(*before)
                                         : introduced ? withoutMnemonic(before->text())
                                                      : QString());
                field->setProperty(kLabelProperty,
                                   QVariant::fromValue<QObject *>(
                                       label || introduced ? before->widget() : nullptr));
            }
            break;
        case Control::Type::Other:
            continue; // a panel or a picture does not part a label from its field
        default:
            break;
        }
        before = c;
    }
}

QWidget *groupOf(const QWidget *control) {
    QWidget *dialog = control ? control->parentWidget() : nullptr;
    if (!dialog || control->isWindow()) return nullptr;
    QWidget *found = nullptr;
    const QRect area = control->geometry();
    for (QObject *o : dialog->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == control || w->isWindow() || !w->geometry().contains(area)) continue;
        const QRect r = w->geometry();
        // A group of the same size as the control holds nothing of it.
        if (r == area) continue;
        if (found && qint64(r.width()) * r.height() >= qint64(found->width()) * found->height())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (a && a->role() == QAccessible::Grouping) found = w;
    }
    return found;
}

QList<QWidget *> membersOf(const QWidget *group) {
    QList<QWidget *> members;
    if (!group || !group->parentWidget()) return members;
    for (QObject *o : group->parentWidget()->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && groupOf(w) == group)
            members.append(w);
    return members;
}

QAccessibleInterface *accessibleParentOf(const QWidget *control) {
    if (!control) return nullptr;
    QWidget *group = groupOf(control);
    return QAccessible::queryAccessibleInterface(group ? group : control->window());
}

} // namespace win16::user
