// BorStatic: a static text on the dialog's surface. The '&' of its text
// marks the mnemonic, shown underlined (SS_NOPREFIX shows it as it is);
// SS_LEFT, SS_CENTER and SS_RIGHT align it, SS_LEFTNOWORDWRAP keeps it on
// one line.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include <QLabel>

namespace win16::bwcc {

class StaticText : public QLabel {
    Q_OBJECT

  public:
    StaticText(int id, const QString &text, uint32_t style, QWidget *parent);

    int controlId() const { return id_; }
    int textAlignment() const;

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    int id_;
    uint32_t style_;
};

} // namespace win16::bwcc
