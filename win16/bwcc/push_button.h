// BorBtn as a push button. Ids 1, 2 and 998 wear BWCC's standard OK, Cancel
// and Help faces (picture and word; the template's own text is not shown);
// any other id shows its text with its '&' mnemonic.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include "win16/bwcc/faces.h"

#include <QPushButton>

namespace win16::bwcc {

class PushButton : public QPushButton {
    Q_OBJECT

  public:
    PushButton(int id, const QString &text, bool isDefault, QWidget *parent);

    int controlId() const { return id_; }
    Face face() const { return face_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

  private:
    void paintFace(QPainter &p, const QRect &content);

    int id_;
    Face face_;
};

} // namespace win16::bwcc
