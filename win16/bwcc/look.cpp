/*
 * Turns the colours declared in look.h into what the BWCC controls paint with: a palette for the
 * dialog, bevels and engraved lines built from 1-pixel fillRect strips, and helpers for text and
 * the focus rectangle. drawText and textBounds build their flags through the same helper, so for
 * the same arguments the rectangle textBounds returns matches the text drawText paints.
 */
#include "win16/bwcc/look.h"

#include <QPainter>
#include <QWidget>

namespace win16::bwcc::look {

// Every group gets the same surface shades, and only the text roles differ: they use greyText in
// the Disabled group. After the loop, the Disabled Base is set to face, so a disabled entry field
// shows the dialog grey instead of white.
QPalette palette() {
    QPalette pal;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, face);
        pal.setColor(group, QPalette::Button, face);
        pal.setColor(group, QPalette::Light, light);
        pal.setColor(group, QPalette::Midlight, face.lighter(110));
        pal.setColor(group, QPalette::Mid, shadow.lighter(120));
        pal.setColor(group, QPalette::Dark, shadow);
        pal.setColor(group, QPalette::Shadow, frame);
        pal.setColor(group, QPalette::Base, light);
        pal.setColor(group, QPalette::AlternateBase, face);
        pal.setColor(group, QPalette::Highlight, mark);
        pal.setColor(group, QPalette::HighlightedText, light);
        bool disabled = group == QPalette::Disabled;
        pal.setColor(group, QPalette::WindowText, disabled ? greyText : text);
        pal.setColor(group, QPalette::ButtonText, disabled ? greyText : text);
        pal.setColor(group, QPalette::Text, disabled ? greyText : text);
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, face);
    return pal;
}

// Each pass draws one ring and then steps one pixel inward. The top and left strips stop one pixel
// short, and the bottom and right strips fill the far corners. For example, width 2 on a 20x10
// rect draws rings of 20x10 and 18x8. The loop stops early once a ring would be narrower or
// shorter than 2 pixels.
void drawBevel(QPainter &p, const QRect &r, bool sunken, int width) {
    const QColor &topLeft = sunken ? shadow : light;
    const QColor &bottomRight = sunken ? light : shadow;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < width; ++i) {
        QRect b = r.adjusted(i, i, -i, -i);
        if (b.width() < 2 || b.height() < 2) break;
        p.fillRect(QRect(b.left(), b.top(), b.width() - 1, 1), topLeft);
        p.fillRect(QRect(b.left(), b.top(), 1, b.height() - 1), topLeft);
        p.fillRect(QRect(b.left() + 1, b.bottom(), b.width() - 1, 1), bottomRight);
        p.fillRect(QRect(b.right(), b.top() + 1, 1, b.height() - 1), bottomRight);
    }
    p.restore();
}

void drawHorizontalLine(QPainter &p, const QRect &r, bool raised) {
    // Centres the pair of lines. With a height of 10, (10-2)/2 = 4, so the lines fall on rows
    // top+4 and top+5. The same arithmetic on the width places the vertical line.
    int y = r.top() + (r.height() - 2) / 2;
    p.fillRect(QRect(r.left(), y, r.width(), 1), raised ? light : shadow);
    p.fillRect(QRect(r.left(), y + 1, r.width(), 1), raised ? shadow : light);
}

void drawVerticalLine(QPainter &p, const QRect &r, bool raised) {
    int x = r.left() + (r.width() - 2) / 2;
    p.fillRect(QRect(x, r.top(), 1, r.height()), raised ? light : shadow);
    p.fillRect(QRect(x + 1, r.top(), 1, r.height()), raised ? shadow : light);
}

static int textFlags(int alignment, bool prefix) {
    // The mnemonic flag draws '&x' as an underlined x. Without it, the '&' is shown as it is.
    return alignment | (prefix ? Qt::TextShowMnemonic : 0);
}

void drawText(QPainter &p, const QRect &r, int alignment, const QString &s, bool enabled,
              bool prefix) {
    p.save();
    p.setPen(enabled ? text : greyText);
    p.drawText(r, textFlags(alignment, prefix), s);
    p.restore();
}

void drawFocus(QPainter &p, const QRect &r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes a cosmetic pen, one pixel wide whatever the painter's transform.
    QPen pen(text, 0, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // An outlined QRect reaches one pixel further right and down than the rect itself, so
    // shrinking by one keeps the dots inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

QRect textBounds(const QWidget &w, const QRect &r, int alignment, const QString &s, bool prefix) {
    // This measures with the widget's font, so it agrees with drawText only while the painter
    // draws in that font.
    return w.fontMetrics().boundingRect(r, textFlags(alignment, prefix), s);
}

} // namespace win16::bwcc::look
