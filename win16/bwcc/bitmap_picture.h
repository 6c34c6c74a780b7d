// BorBtn with the bitmap style (0x8000): not a button but a picture, the
// bitmap resource numbered 1000 + the control's id. It takes no focus and
// does nothing when clicked.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include <QImage>
#include <QWidget>

namespace win16::bwcc {

class BitmapPicture : public QWidget {
    Q_OBJECT

  public:
    BitmapPicture(int id, QWidget *parent);

    int controlId() const { return id_; }
    const QImage &image() const { return image_; }
    // Where the picture lands in the control: as large as fits with its
    // proportions kept, by whole multiples when it is enlarged, centred.
    QRect pictureRect() const;

    QSize sizeHint() const override { return image_.isNull() ? QSize(32, 32) : image_.size(); }

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    int id_;
    QImage image_;
};

} // namespace win16::bwcc
