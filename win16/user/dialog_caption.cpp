/*
 * Builds the caption frame a dialog can be shown in: frameWithCaption makes a frameless Qt::Dialog
 * top-level Frame whose vertical layout stacks a Caption above the given surface, with a kBorder
 * margin on every side. The one close callback reaches both the caption's close box and the
 * Frame's own close requests, and Frame ignores every close event so only that callback decides
 * what happens. Frame tells the caption to repaint when the window's activation or title changes,
 * since the caption draws the title in active or inactive colours.
 */
#include "win16/user/dialog_caption.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QAbstractButton>
#include <QPen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace win16::user {
namespace {

// The frame's border, in logical pixels.
constexpr int kBorder = 2;

// The close box: a small raised button with a cross, pressed in while held.
class CloseBox : public QAbstractButton {
  public:
    explicit CloseBox(QWidget *parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setToolTip(QStringLiteral("Close"));
        setAccessibleName(QStringLiteral("Close"));
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // The rectangle is shrunk by one so lines on the right and bottom edges fall inside the
        // widget; light top-left and dark bottom-right look raised, and swapping them while held
        // looks pressed in.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.fillRect(r, palette().color(QPalette::Button));
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Shadow);
        p.setPen(isDown() ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(isDown() ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::ButtonText), 2));
        // For a 14-pixel box the inset is 3, so the cross spans the middle eight pixels, shifted
        // one pixel down and right while the box is held.
        const int inset = width() / 4;
        const QRectF cross = QRectF(r)
                                 .adjusted(inset, inset, -inset, -inset)
                                 .translated(isDown() ? 1 : 0, isDown() ? 1 : 0);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

class Caption : public QWidget {
  public:
    Caption(QWidget *frame, bool closeBox, std::function<void()> close) : QWidget(frame) {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        // The close box is height minus 4 square and sits 2 pixels from the top and right, which
        // centres it vertically in the caption.
        const int height = fontMetrics().height() + 6;
        setFixedHeight(height);
        setFocusPolicy(Qt::NoFocus);
        if (!closeBox) return;
        close_ = new CloseBox(this);
        close_->setFixedSize(height - 4, height - 4);
        QObject::connect(close_, &QAbstractButton::clicked, this, std::move(close));
    }

  protected:
    void resizeEvent(QResizeEvent *) override {
        if (close_) close_->move(width() - close_->width() - 2, 2);
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const bool active = window()->isActiveWindow();
        const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
        p.fillRect(rect(), palette().color(group, active ? QPalette::Highlight : QPalette::Mid));
        p.setPen(palette().color(group, active ? QPalette::HighlightedText : QPalette::WindowText));
        // The close box's room is kept on both sides so the centred title stays centred on the
        // caption; a 16-pixel box leaves 22 pixels each side.
        const int room = close_ ? close_->width() + 2 : 0;
        const QRect text = rect().adjusted(room + 4, 0, -room - 4, 0);
        p.drawText(text, Qt::AlignCenter,
                   fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::LeftButton) return;
        // The window manager moves the window; where it cannot, the caption
        // follows the mouse itself.
        QWindow *window = this->window()->windowHandle();
        // A null dragFrom_ means the window manager is moving the window, so mouseMoveEvent does
        // nothing.
        dragFrom_ = window && window->startSystemMove()
                        ? QPoint()
                        : event->globalPosition().toPoint() - this->window()->pos();
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        if (!dragFrom_.isNull() && (event->buttons() & Qt::LeftButton))
            window()->move(event->globalPosition().toPoint() - dragFrom_);
    }
    void mouseReleaseEvent(QMouseEvent *) override { dragFrom_ = QPoint(); }

  private:
    CloseBox *close_ = nullptr;
    QPoint dragFrom_;
};

class Frame : public QWidget {
  public:
    explicit Frame(std::function<void()> close) : close_(std::move(close)) {}
    Caption *caption = nullptr;

  protected:
    // Ignoring the event keeps the window open; close_ decides whether the dialog ends.
    void closeEvent(QCloseEvent *event) override {
        // Only the dialog's procedure ends it.
        event->ignore();
        close_();
    }
    void changeEvent(QEvent *event) override {
        QWidget::changeEvent(event);
        if (caption && (event->type() == QEvent::ActivationChange ||
                        event->type() == QEvent::WindowTitleChange))
            caption->update();
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Shadow));
        // Dark outer and light inner outlines fill the two-pixel kBorder margin the layout leaves.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }

  private:
    std::function<void()> close_;
};

} // namespace

QWidget *frameWithCaption(QWidget *surface, bool closeBox, std::function<void()> close) {
    // Frame keeps a copy of close and the Caption gets the original, so the close box and a close
    // request call the same function.
    auto *frame = new Frame(close);
    // Undecorated by the window manager, a dialog still.
    frame->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->setSpacing(0);
    // The frame takes exactly the caption's and surface's size plus the border and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    frame->caption = new Caption(frame, closeBox, std::move(close));
    layout->addWidget(frame->caption);
    layout->addWidget(surface);
    return frame;
}

} // namespace win16::user
