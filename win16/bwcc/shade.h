// BorShade: a panel recessed into the dialog's surface (style 1), or a line
// engraved across it, horizontal (2) or vertical (3); styles 4 and 5 are
// the raised lines and 6 the raised panel. It only paints: clicks pass
// through to whatever lies under it, and it never takes the focus.
#pragma once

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

    Shade(int id, int kind, QWidget *parent);

    int controlId() const { return id_; }
    int kind() const { return kind_; }

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    int id_;
    int kind_;
};

} // namespace win16::bwcc
