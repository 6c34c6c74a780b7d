// The platform's own control classes, BUTTON, EDIT, STATIC, LISTBOX,
// COMBOBOX and SCROLLBAR, as Qt widgets.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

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
// the control, or a filled or framed rectangle. With SS_PATHELLIPSIS a text
// longer than the control is cut short in the middle with an ellipsis, and
// the whole text becomes its tooltip and accessible name; the text it keeps
// is the one it shows.
class StaticControl : public QWidget {
  public:
    StaticControl(const rc::ControlTemplate &t, QWidget *parent);
    QString text() const { return text_; }
    uint32_t staticStyle() const { return style_; }
    void setText(const QString &text);
    // The icon an SS_ICON control shows in place of the one its template
    // names (STM_SETICON), 0 for none; setPicture returns the one before.
    HICON picture() const { return picture_; }
    HICON setPicture(HICON icon);
    // Text one line high does not wrap: a text a little wider or taller
    // than its place (the dialog font is not the one the template was laid
    // out for) takes the room it needs beside and below it, within the
    // dialog (see fitTextPlace).
    void fitText();

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    bool singleLine() const;
    QString shownText() const;

    uint32_t style_;
    QString text_;
    QPixmap icon_;
    HICON picture_ = 0;
    QRect place_; // as the template gives it
};

// Where a text control shows a text that needs `needed` pixels. A place
// less than two lines of the font high holds one line, which does not
// wrap: it becomes at least a full line high (descenders included) and as
// wide as the text, growing away from its alignment, within the dialog's
// rectangle `within`. A taller place stays as it is.
QRect fitTextPlace(const QRect &place, const QSize &needed, int lineHeight, Qt::Alignment alignment,
                   const QRect &within);

// The height of a closed drop-down list at its font: one line. (A
// template gives the height of the dropped list.)
int closedComboHeight(const QWidget &combo);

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
