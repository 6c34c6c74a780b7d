// BorRadio and BorCheck: BWCC's radio button (a diamond) and check box (a
// square with a tick). Their button style decides what a click does: an
// automatic radio button (BS_AUTORADIOBUTTON) becomes checked and a click
// never unchecks it; an automatic check box (BS_AUTOCHECKBOX,
// BS_AUTO3STATE) moves to its next state; the plain styles leave the state
// to the program. Radio buttons are not exclusive among themselves: the
// dialog manager unchecks the others of a WS_GROUP group.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include <QCheckBox>
#include <QRadioButton>

namespace win16::bwcc {

class RadioButton : public QRadioButton {
    Q_OBJECT

  public:
    RadioButton(int id, const QString &text, uint32_t style, QWidget *parent);

    int controlId() const { return id_; }
    bool isAutomatic() const { return automatic_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void nextCheckState() override;

  private:
    int id_;
    bool automatic_;
};

class CheckBox : public QCheckBox {
    Q_OBJECT

  public:
    CheckBox(int id, const QString &text, uint32_t style, QWidget *parent);

    int controlId() const { return id_; }
    bool isAutomatic() const { return automatic_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void nextCheckState() override;

  private:
    int id_;
    bool automatic_;
};

} // namespace win16::bwcc
