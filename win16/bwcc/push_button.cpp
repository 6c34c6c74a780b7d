#include "win16/bwcc/push_button.h"

#include "win16/bwcc/look.h"

#include <QPainter>

namespace win16::bwcc {

PushButton::PushButton(int id, const QString &text, bool isDefault, QWidget *parent)
    : QPushButton(parent), id_(id), face_(faceForId(id)) {
    setText(face_ == Face::None ? text : faceWord(face_));
    // Mnemonics are the dialog manager's (IsDialogMessage): no Qt shortcut.
    setShortcut(QKeySequence());
    setDefault(isDefault);
}

QSize PushButton::sizeHint() const {
    QFontMetrics fm = fontMetrics();
    QString shown = face_ == Face::None ? text() : faceWord(face_);
    int w = fm.horizontalAdvance(QString(shown).remove(QLatin1Char('&'))) + 16;
    if (face_ != Face::None) w += fm.height() + 4;
    return {qMax(w, fm.averageCharWidth() * 8), fm.height() * 2};
}

void PushButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QRect r = rect();
    bool pressed = isDown() || isChecked();

    // Frame: one line of black, two for the default button; then the
    // chiselled edge, recessed while the button is held down.
    p.fillRect(r, look::face);
    int frameWidth = isDefault() ? 2 : 1;
    for (int i = 0; i < frameWidth; ++i) {
        p.setPen(look::frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(i, i, -1 - i, -1 - i));
    }
    QRect inner = r.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    if (pressed) {
        p.fillRect(QRect(inner.topLeft(), QSize(inner.width(), 1)), look::shadow);
        p.fillRect(QRect(inner.topLeft(), QSize(1, inner.height())), look::shadow);
    } else {
        look::drawBevel(p, inner, false, 2);
    }

    QRect content = inner.adjusted(3, 2, -3, -2);
    if (pressed) content.translate(1, 1);
    if (face_ != Face::None) {
        paintFace(p, content);
    } else {
        look::drawText(p, content, Qt::AlignCenter, text(), isEnabled());
        if (hasFocus()) {
            QRect t = look::textBounds(*this, content, Qt::AlignCenter, text());
            look::drawFocus(p, t.adjusted(-2, -1, 2, 1).intersected(inner.adjusted(1, 1, -1, -1)));
        }
    }
}

// The picture and the word side by side when the face is wide enough,
// else the picture above the word.
void PushButton::paintFace(QPainter &p, const QRect &content) {
    QString word = faceWord(face_);
    QFontMetrics fm = fontMetrics();
    int wordWidth = fm.horizontalAdvance(word);
    int gap = qMax(2, fm.averageCharWidth() / 2);
    int side = qMin(content.height(), qRound(fm.height() * 1.25));
    // The three faces decide on the widest word, so that side by side they
    // share one layout.
    int widest = 0;
    for (Face f : {Face::Ok, Face::Cancel, Face::Help})
        widest = qMax(widest, fm.horizontalAdvance(faceWord(f)));
    QRect wordBox;
    QRectF picture;
    if (side + gap + widest <= content.width()) {
        int left = content.left() + (content.width() - side - gap - wordWidth) / 2;
        picture = QRectF(left, content.top() + (content.height() - side) / 2.0, side, side);
        wordBox = QRect(left + side + gap, content.top(), wordWidth + 1, content.height());
    } else {
        side = qMax(6, qMin(content.width(), content.height() - fm.height()));
        int top = content.top() + (content.height() - side - fm.height()) / 2;
        picture = QRectF(content.left() + (content.width() - side) / 2.0, top, side, side);
        wordBox = QRect(content.left(), top + side, content.width(), fm.height());
    }
    paintFacePicture(p, face_, picture, isEnabled());
    look::drawText(p, wordBox, Qt::AlignCenter, word, isEnabled(), false);
    if (hasFocus())
        look::drawFocus(p, look::textBounds(*this, wordBox, Qt::AlignCenter, word, false)
                               .adjusted(-2, -1, 2, 1)
                               .intersected(content.adjusted(-2, -1, 2, 1)));
}

} // namespace win16::bwcc
