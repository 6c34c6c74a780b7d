// BorShade: a panel recessed into the dialog's surface (style 1), or a line
// engraved across it, horizontal (2) or vertical (3); styles 4 and 5 are
// the raised lines and 6 the raised panel. A panel with a text is a group:
// the text is its caption, on the surface above the recessed part, at
// the dialog font. It only paints: clicks pass
// through to whatever lies under it, and it never takes the focus.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include <QWidget>

namespace win16::bwcc {

class Shade : public QWidget {
    Q_OBJECT

  public:
    enum Kind {
        RecessedPanel = 1,
        HorizontalDip,
        VerticalDip,
        HorizontalBump,
        VerticalBump,
        RaisedPanel
    };

    Shade(int id, int kind, const QString &caption, QWidget *parent);

    int controlId() const { return id_; }
    int kind() const { return kind_; }
    QString caption() const { return caption_; }
    // Where the caption is drawn; empty for none.
    QRect captionRect() const;

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    int id_;
    int kind_;
    QString caption_;
};

} // namespace win16::bwcc
