#include "win16/user/overlapped_window.h"

#include "win16/user/activity.h"
#include "win16/user/icons.h"
#include "win16/user/key_state.h"
#include "win16/user/menu.h"
#include "win16/user/message_queue.h"
#include "win16/user/top_level.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace win16::user {
namespace {

class FrameWidget : public QWidget {
  public:
    explicit FrameWidget(OverlappedWindow &window) : window_(window) {}

  protected:
    void changeEvent(QEvent *event) override {
        // The bar repaints itself when enabled or disabled; the frame, all
        // covered by the bar and the client, has nothing to repaint.
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange)
            return;
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            window_.stateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
    }
    void closeEvent(QCloseEvent *event) override {
        // Only DestroyWindow destroys: the request goes to the procedure.
        event->ignore();
        requestClose(window_.handle());
    }
    void moveEvent(QMoveEvent *) override { window_.frameMoved(); }
    void resizeEvent(QResizeEvent *) override { window_.frameMoved(); }

  private:
    OverlappedWindow &window_;
};

class ClientWidget : public QWidget {
  public:
    ClientWidget(OverlappedWindow &window, QWidget *parent) : QWidget(parent), window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent *event) override { window_.paintSurface()->paint(event); }
    void resizeEvent(QResizeEvent *) override { window_.resized(); }
    void keyPressEvent(QKeyEvent *event) override { window_.keyEvent(event); }
    void keyReleaseEvent(QKeyEvent *event) override { window_.keyEvent(event); }
    bool focusNextPrevChild(bool) override { return false; } // Tab is a key like any other
    // Gaining or losing the focus is told, not painted.
    void focusInEvent(QFocusEvent *) override { window_.focusChanged(true); }
    void focusOutEvent(QFocusEvent *) override { window_.focusChanged(false); }
    void changeEvent(QEvent *event) override {
        // Enabling, disabling or activating the window does not change what
        // the program has painted: no repaint for them.
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange)
            return;
        QWidget::changeEvent(event);
    }

  private:
    OverlappedWindow &window_;
};

// The states a restore brings a window back from.
constexpr Qt::WindowStates kAway = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
// How many of the window system's steps a restore follows before it takes
// the place the window has as the user's.
constexpr int kPlacingSteps = 8;
// How long the window system is left quiet before the frame is looked at.
constexpr int kSettleMs = 60;

} // namespace

OverlappedWindow::OverlappedWindow(const WindowClass &windowClass, DWORD style,
                                   const QString &title)
    : Window(Kind::Overlapped), class_(windowClass.wc) {
    auto *frame = new FrameWidget(*this);
    Qt::WindowFlags flags = Qt::Window;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    }
    frame->setWindowFlags(flags);
    frame->setWindowTitle(title);
    if (class_.hIcon) frame->setWindowIcon(iconOf(class_.hIcon));

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new ClientWidget(*this, frame);
    layout->addWidget(client_);
    client_->setCursor(cursorOf(class_.hCursor));
    // Without CS_HREDRAW | CS_VREDRAW a resize repaints only what it uncovers.
    if (!(class_.style & (CS_HREDRAW | CS_VREDRAW))) client_->setAttribute(Qt::WA_StaticContents);
    frame->setFocusProxy(client_);
    surface_ = std::make_unique<PaintSurface>(client_, *this);
    setWidget(frame, true);
}

void OverlappedWindow::attached() {
    tag(client_);
}

void OverlappedWindow::setMenu(HMENU hmenu) {
    Menu *menu = findMenuObject(hmenu);
    if (!menu) return;
    menu_ = hmenu;
    QMenuBar *bar = menu->attach(widget(), handle());
    static_cast<QVBoxLayout *>(widget()->layout())->setMenuBar(bar);
}

QWidget *OverlappedWindow::keyTarget() const {
    return client_;
}

LRESULT OverlappedWindow::deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    Activity activity;
    return class_.lpfnWndProc(handle(), message, wParam, lParam);
}

LRESULT OverlappedWindow::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer = surface_->defaultMessage(message, wParam, class_.hbrBackground))
        return *answer;
    switch (message) {
    case WM_SYSKEYUP:
        // F10 enters menu mode.
        if (Menu *menu = findMenuObject(menu_); menu && wParam == VK_F10) menu->enterMenuMode();
        return 0;
    case WM_SYSCHAR:
        // Alt and a letter opens the menu whose mnemonic it is; a letter no
        // menu has is answered with a beep.
        if (Menu *menu = findMenuObject(menu_); menu && menu->bar()) {
            QChar c(static_cast<char16_t>(wParam));
            for (QAction *a : menu->bar()->actions()) {
                QString text = a->text();
                int amp = text.indexOf('&');
                if (amp >= 0 && amp + 1 < text.size() &&
                    text.at(amp + 1).toUpper() == c.toUpper()) {
                    menu->bar()->setActiveAction(a);
                    return 0;
                }
            }
        }
        MessageBeep(0);
        return 0;
    default:
        return Window::defaultProcedure(message, wParam, lParam);
    }
}

void OverlappedWindow::resized() {
    Activity activity;
    surface_->eraseNext();
    WPARAM kind = widget()->isMaximized() ? 2 : widget()->isMinimized() ? 1 : 0;
    const QSize size = clientDeviceSize();
    deliver(WM_SIZE, kind,
            static_cast<LPARAM>(static_cast<DWORD>(size.width() & 0xFFFF) |
                                (static_cast<DWORD>(size.height() & 0xFFFF) << 16)));
}

void OverlappedWindow::stateChanged(Qt::WindowStates before) {
    QWidget *frame = widget();
    if ((before & Qt::WindowMinimized) && !(frame->windowState() & Qt::WindowMinimized))
        restoreOwned();
    placing_ = QRect();
    if ((frame->windowState() & kAway) || !(before & kAway)) return;
    const QScreen *screen = frame->screen();
    const QRect normal = normalFrame_.isValid() ? normalFrame_ : frame->frameGeometry();
    placing_ = restoredFrame(normal, screen ? screen->availableGeometry() : QRect());
    placingSteps_ = 0;
    place();
}

// The window manager takes its own steps to restore a window, and its
// frame may change on the way (a maximised window often has no borders),
// without a word to the window when only the frame changes. Each step, and
// a moment after the last one, brings the frame to the place asked for,
// with the frame as it is then, until it is there.
void OverlappedWindow::place() {
    if (!settle_) {
        settle_ = std::make_unique<QTimer>();
        settle_->setSingleShot(true);
        QObject::connect(settle_.get(), &QTimer::timeout, widget(), [this] { settled(); });
    }
    settle_->start(kSettleMs);
    const QRect client = placedClient();
    if (widget()->geometry() != client) widget()->setGeometry(client);
}

QRect OverlappedWindow::placedClient() const {
    QWidget *frame = widget();
    QMargins margins = frameMarginsOf(frame);
    // Scaled, the work area, the frame's parts and the window's place are
    // each told in whole logical pixels, rounded up or down from the device
    // pixels they are: the frame is kept two logical pixels clear of each
    // edge, so that it lies wholly inside whatever the roundings.
    if (frame->devicePixelRatioF() != 1.0) margins += QMargins(2, 2, 2, 2);
    return placing_.marginsRemoved(margins);
}

void OverlappedWindow::settled() {
    if (!placing_.isValid()) return;
    QWidget *frame = widget();
    if (frame->geometry() == placedClient() || ++placingSteps_ > kPlacingSteps ||
        (frame->windowState() & kAway))
        placing_ = QRect();
    else
        place();
}

// A window manager that minimises a modal dialog of the window (with or
// without the window) leaves it minimised when the window comes back:
// restoring the window brings its dialogs back with it, the last on top.
void OverlappedWindow::restoreOwned() {
    forEachWindow([&](Window &w) {
        if (w.owner() != handle() || w.kind() != Kind::Dialog || w.destroying() || !w.widget())
            return;
        QWidget *dialog = w.widget();
        if (!(dialog->windowState() & Qt::WindowMinimized)) return;
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
        dialog->show();
        bringToFront(dialog);
    });
}

void OverlappedWindow::frameMoved() {
    QWidget *frame = widget();
    if (!frame->isVisible() || (frame->windowState() & kAway)) return;
    if (placing_.isValid()) {
        settle_->start(kSettleMs);
        return;
    }
    normalFrame_ = frame->geometry().marginsAdded(frameMarginsOf(frame));
}

void OverlappedWindow::setPictureName(const QString &name) {
    if (name == pictureName_) return;
    pictureName_ = name;
    QAccessibleEvent event(client_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void OverlappedWindow::focusChanged(bool in) {
    Activity activity;
    deliver(in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

void OverlappedWindow::keyEvent(QKeyEvent *event) {
    Activity activity;
    postKeyMessage(handle(), *event);
    event->accept();
}

} // namespace win16::user
