// What the window system tells screen readers (through Qt's accessibility
// interfaces, which AT-SPI reads): each window and control with its role
// and name, as the platform's dialog manager gives them.
//
//   overlapped window   a window named by its title; its client area a
//                       graphic named by SetPictureName
//   dialog              a dialog named by its caption; a message box an
//                       alert
//   push button         a button named by its text without the '&'
//   check box, radio    a check box or radio button, checkable, with its
//   button              checked state
//   static text         text (a static icon: a graphic), the label of the
//                       field after it
//   group box           a grouping named by its title
//   edit field, list,   named by the static text just before it in the
//   drop-down list      template (or the check box or radio button that
//                       introduces it), which labels it; a list's choice is
//                       its value
//
// A control that lies within a grouping control (a group box, a library's
// panel) is that grouping's child, so that a reader says which group a
// field belongs to; the others are the dialog's children.
//
// Controls of a registered class that the window system cannot tell (a
// library's panels and pictures) are left to that library's own factory,
// which places them in their group with InGroup.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include <QAccessibleInterface>
#include <QString>
#include <QWidget>

namespace win16::user {

class Dialog;

// Installs the window system's accessibility factory with Qt; once.
void installAccessibility();
// A control's text as a screen reader says it: the '&' that marks a
// mnemonic left out, "&&" read as "&".
QString withoutMnemonic(const QString &text);
// Gives each edit field, list and drop-down list of the dialog its label:
// the static text before it (its name), or the check box or radio button
// that introduces it.
void nameFields(Dialog &dialog);

// The grouping control of its dialog that holds a control: the smallest
// whose rectangle holds the control's; nullptr when none does.
QWidget *groupOf(const QWidget *control);
// The controls that a grouping control holds, in the dialog's order.
QList<QWidget *> membersOf(const QWidget *group);
// A control's parent as a reader sees it: its group, else its dialog.
QAccessibleInterface *accessibleParentOf(const QWidget *control);

// An interface of a control placed in its group; a grouping's interface
// also has the controls it holds as its children.
template <class Base> class InGroup : public Base {
  public:
    using Base::Base;
    QAccessibleInterface *parent() const override { return accessibleParentOf(this->widget()); }
};
template <class Base> class Grouping : public InGroup<Base> {
  public:
    using InGroup<Base>::InGroup;
    int childCount() const override { return static_cast<int>(membersOf(this->widget()).size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> members = membersOf(this->widget());
        return index >= 0 && index < members.size()
                   ? QAccessible::queryAccessibleInterface(members[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child ? static_cast<int>(membersOf(this->widget())
                                            .indexOf(qobject_cast<QWidget *>(child->object())))
                     : -1;
    }
};

} // namespace win16::user
