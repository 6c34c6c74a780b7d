// The platform's own control classes, BUTTON, EDIT, STATIC, LISTBOX,
// COMBOBOX and SCROLLBAR, as Qt widgets.
#pragma once

#include "win16/rc/resources.h"

#include <QLineEdit>
#include <QPixmap>

class QWidget;

namespace win16::user {

// True for the six class names (case not significant).
bool isStandardClass(const std::string &className);
// The widget of a standard control; nullptr for another class.
QWidget *createStandardControl(const rc::ControlTemplate &control, QWidget *parent);

// A static control: text with its mnemonic underlined, an icon scaled to
// the control, or a filled or framed rectangle.
class StaticControl : public QWidget {
  public:
    StaticControl(const rc::ControlTemplate &t, QWidget *parent);
    QString text() const { return text_; }
    void setText(const QString &text);
    // Text one line high does not wrap: a text a little wider than its
    // place (the dialog font is not the one the template was laid out
    // for) takes the room it needs beside it, within the dialog.
    void fitText();

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    bool singleLine() const;
    QString shownText() const;

    uint32_t style_;
    QString text_;
    QPixmap icon_;
    QRect place_; // as the template gives it
};

// An edit field. Without ES_AUTOHSCROLL it takes no more text than it can
// show.
class EditControl : public QLineEdit {
  public:
    EditControl(uint32_t style, QWidget *parent);
    // Whether the text fits the visible width.
    bool fits(const QString &text) const;

  private:
    uint32_t style_;
};

} // namespace win16::user
