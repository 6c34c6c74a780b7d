/*
 * Loads the bitmap once, when the control is built, and paints it into pictureRect(), which fits
 * the image to the control's current size. Enlargement is rounded down to a whole factor and the
 * result is centred.
 */
#include "win16/bwcc/bitmap_picture.h"

#include "win16/rc/resources.h"

#include <QPainter>
#include <cmath>

namespace win16::bwcc {

BitmapPicture::BitmapPicture(int id, QWidget *parent)
    : QWidget(parent), id_(id), image_(rc::loadBitmap(MAKEINTRESOURCE(1000 + id))) {
    setFocusPolicy(Qt::NoFocus);
}

QRect BitmapPicture::pictureRect() const {
    if (image_.isNull() || width() <= 0 || height() <= 0) return {};
    double scale = std::min(double(width()) / image_.width(), double(height()) / image_.height());
    // A 16x16 bitmap in a 50x40 control gives scale min(3.125, 2.5) = 2.5, floored to 2, so a
    // 32x32 picture at (9, 4). Reductions keep their fractional scale.
    if (scale >= 1) scale = std::floor(scale);
    QSize size(qMax(1, int(image_.width() * scale)), qMax(1, int(image_.height() * scale)));
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void BitmapPicture::paintEvent(QPaintEvent *) {
    if (image_.isNull()) return;
    QPainter p(this);
    QRect target = pictureRect();
    // Enlarged by whole pixels the picture stays crisp; reduced, smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < image_.width());
    p.drawImage(target, image_);
}

} // namespace win16::bwcc
