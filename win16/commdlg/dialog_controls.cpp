/*
 * Gives the common print dialogs their control helpers, each addressing a control by dialog and id
 * through USER calls or control messages. The orientation picture is painted by an icon engine,
 * registered once per orientation as an icon handle and sent to a static control. Texts leave as
 * std::string; list entries also pass through a far loan so the message gets a pointer it can
 * read.
 */
#include "win16/commdlg/dialog_controls.h"

#include "win16/kernel/far_pointer.h"
#include "win16/user/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include <strings.h>

namespace win16::commdlg {
namespace {

// A sheet of paper, upright or turned, painted to the size it is shown at:
// a white page with a folded corner and a few ruled lines.
class SheetPicture : public QIconEngine {
  public:
    explicit SheetPicture(QPageLayout::Orientation orientation) : orientation_(orientation) {}
    QIconEngine *clone() const override { return new SheetPicture(orientation_); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override {
        QPainter &p = *painter;
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel off each side keeps the one-pixel outline inside the rectangle.
        const QRectF box = QRectF(rect).adjusted(1, 1, -1, -1);
        // An A-series sheet, the long side filling the box's height.
        const double longSide = std::min(box.height(), box.width() * 1.414);
        const double shortSide = longSide / 1.414;
        QSizeF size = orientation_ == QPageLayout::Landscape
                          ? QSizeF(std::min(box.width(), longSide), shortSide)
                          : QSizeF(shortSide, longSide);
        // The sheet keeps to the box's left edge and is centred vertically.
        QRectF sheet(QPointF(box.left(), box.center().y() - size.height() / 2), size);
        // The folded corner is cut from the top right, 30% of the shorter side.
        const double fold = std::min(sheet.width(), sheet.height()) * 0.3;
        QPainterPath outline;
        outline.moveTo(sheet.topLeft());
        outline.lineTo(sheet.right() - fold, sheet.top());
        outline.lineTo(sheet.right(), sheet.top() + fold);
        outline.lineTo(sheet.bottomRight());
        outline.lineTo(sheet.bottomLeft());
        outline.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(outline);
        // The crease drawn over the fill marks the fold.
        p.drawPolyline(QPolygonF({QPointF(sheet.right() - fold, sheet.top()),
                                  QPointF(sheet.right() - fold, sheet.top() + fold),
                                  QPointF(sheet.right(), sheet.top() + fold)}));
        p.setPen(QPen(QColor(0, 0, 160), 1));
        const double step = sheet.height() / 6;
        // With a height of 60, step is 10 and lines fall at 15, 25, 35 and 45; 55 is not below 55,
        // so four lines, each inset 3 pixels.
        for (double y = sheet.top() + step * 1.5; y < sheet.bottom() - step / 2; y += step)
            p.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    }

  private:
    QPageLayout::Orientation orientation_;
};

// The two pictures, made once and kept for as long as the library is loaded.
HICON sheetIcon(QPageLayout::Orientation orientation) {
    // Function-local statics are made on first call only, so each picture is registered once.
    static const HICON portrait = user::addIcon(QIcon(new SheetPicture(QPageLayout::Portrait)));
    static const HICON landscape = user::addIcon(QIcon(new SheetPicture(QPageLayout::Landscape)));
    return orientation == QPageLayout::Landscape ? landscape : portrait;
}

} // namespace

// Works on a copy; only a control with the printer text id whose class is STATIC, in any case,
// gains the ellipsis style.
rc::DialogTemplate withElidedPrinterText(const rc::DialogTemplate &t) {
    rc::DialogTemplate shown = t;
    for (rc::ControlTemplate &c : shown.controls)
        if (c.id == id::kPrinterText && !strcasecmp(c.className.c_str(), "STATIC"))
            c.style |= SS_PATHELLIPSIS;
    return shown;
}

void setControlText(HWND hDlg, int16_t id, const QString &text) {
    SetDlgItemText(hDlg, id, text.toStdString().c_str());
}

void showControl(HWND hDlg, int16_t id, bool visible) {
    ShowWindow(GetDlgItem(hDlg, id), visible ? SW_SHOW : SW_HIDE);
}

void enableControl(HWND hDlg, int16_t id, bool enabled) {
    EnableWindow(GetDlgItem(hDlg, id), enabled ? TRUE : FALSE);
}

bool isEnabled(HWND hDlg, int16_t id) {
    return IsWindowEnabled(GetDlgItem(hDlg, id)) != 0;
}

bool isChecked(HWND hDlg, int16_t id) {
    return IsDlgButtonChecked(hDlg, id) != 0;
}

void fillList(HWND hDlg, int16_t id, const QStringList &entries, int selected) {
    SendDlgItemMessage(hDlg, id, CB_RESETCONTENT, 0, 0);
    for (const QString &entry : entries) {
        const std::string text = entry.toStdString();
        // The loan lives to the end of this pass, so it spans the message that reads the text.
        const kernel::FarLoan loan(text.c_str());
        SendDlgItemMessage(hDlg, id, CB_ADDSTRING, 0, loan.pointer());
    }
    SendDlgItemMessage(hDlg, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int listSelection(HWND hDlg, int16_t id) {
    // The cast to int16_t turns a 16-bit all-ones answer into -1.
    return static_cast<int16_t>(SendDlgItemMessage(hDlg, id, CB_GETCURSEL, 0, 0));
}

void showOrientation(HWND hDlg, int16_t id, QPageLayout::Orientation orientation) {
    // The icon handle goes in wParam.
    SendDlgItemMessage(hDlg, id, STM_SETICON, sheetIcon(orientation), 0);
}

} // namespace win16::commdlg
