#include "win16/commdlg/dialog_controls.h"

#include "win16/user/control.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace win16::commdlg {
namespace {

user::Control *controlOf(HWND hDlg, int16_t id) {
    return user::findWindowAs<user::Control>(GetDlgItem(hDlg, id));
}

QComboBox *listOf(HWND hDlg, int16_t id) {
    user::Control *c = controlOf(hDlg, id);
    return c ? qobject_cast<QComboBox *>(c->widget()) : nullptr;
}

// Paints a sheet of paper, upright or turned, over the picture control:
// a white page with a folded corner and a few ruled lines.
class OrientationPicture : public QObject {
  public:
    static constexpr const char *kName = "win16-orientation-picture";

    explicit OrientationPicture(QWidget *target) : QObject(target), target_(target) {
        setObjectName(QString::fromLatin1(kName));
        target->installEventFilter(this);
    }
    void set(QPageLayout::Orientation orientation) {
        orientation_ = orientation;
        if (target_) target_->update();
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != target_ || event->type() != QEvent::Paint) return false;
        QPainter p(target_);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(target_->rect()).adjusted(1, 1, -1, -1);
        // An A-series sheet, the long side filling the box's height.
        const double longSide = std::min(box.height(), box.width() * 1.414);
        const double shortSide = longSide / 1.414;
        QSizeF size = orientation_ == QPageLayout::Landscape
                          ? QSizeF(std::min(box.width(), longSide), shortSide)
                          : QSizeF(shortSide, longSide);
        QRectF sheet(QPointF(box.left(), box.center().y() - size.height() / 2), size);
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
        p.drawPolyline(QPolygonF({QPointF(sheet.right() - fold, sheet.top()),
                                  QPointF(sheet.right() - fold, sheet.top() + fold),
                                  QPointF(sheet.right(), sheet.top() + fold)}));
        p.setPen(QPen(QColor(0, 0, 160), 1));
        const double step = sheet.height() / 6;
        for (double y = sheet.top() + step * 1.5; y < sheet.bottom() - step / 2; y += step)
            p.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
        return true;
    }

  private:
    QPointer<QWidget> target_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

} // namespace

void setControlText(HWND hDlg, int16_t id, const QString &text) {
    if (user::Control *c = controlOf(hDlg, id)) c->setText(text);
}

void setElidedText(HWND hDlg, int16_t id, const QString &text) {
    user::Control *c = controlOf(hDlg, id);
    if (!c) return;
    QWidget *w = c->widget();
    const QString shown =
        w ? QFontMetrics(w->font()).elidedText(text, Qt::ElideMiddle, w->contentsRect().width())
          : text;
    c->setText(shown);
    if (!w) return;
    // The whole text for a pointer that rests on it and for a screen reader.
    w->setToolTip(shown == text ? QString() : text);
    w->setAccessibleName(shown == text ? QString() : text);
}

void showControl(HWND hDlg, int16_t id, bool visible) {
    ShowWindow(GetDlgItem(hDlg, id), visible ? SW_SHOW : SW_HIDE);
}

void enableControl(HWND hDlg, int16_t id, bool enabled) {
    EnableWindow(GetDlgItem(hDlg, id), enabled ? TRUE : FALSE);
}

bool isEnabled(HWND hDlg, int16_t id) {
    user::Control *c = controlOf(hDlg, id);
    return c && c->widget() && c->widget()->isEnabled();
}

bool isChecked(HWND hDlg, int16_t id) {
    return IsDlgButtonChecked(hDlg, id) != 0;
}

void fillList(HWND hDlg, int16_t id, const QStringList &entries, int selected) {
    QComboBox *list = listOf(hDlg, id);
    if (!list) return;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : -1);
}

int listSelection(HWND hDlg, int16_t id) {
    QComboBox *list = listOf(hDlg, id);
    return list ? list->currentIndex() : -1;
}

void showOrientation(HWND hDlg, int16_t id, QPageLayout::Orientation orientation) {
    user::Control *c = controlOf(hDlg, id);
    if (!c || !c->widget()) return;
    auto *picture = static_cast<OrientationPicture *>(c->widget()->findChild<QObject *>(
        QString::fromLatin1(OrientationPicture::kName), Qt::FindDirectChildrenOnly));
    if (!picture) picture = new OrientationPicture(c->widget());
    picture->set(orientation);
}

} // namespace win16::commdlg
