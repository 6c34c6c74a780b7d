/*
 * Runs each Qt paint event as a paint session. paint() opens the session on the stack, decides
 * from invalidate()'s records whether to erase, and delivers WM_PAINT at once. Within that
 * delivery, begin() sizes the kept image, opens a QPainter and a registered DC over it, and may
 * send WM_ERASEBKGND. end() then drops the DC and copies the image onto the widget.
 */
#include "win16/user/paint_surface.h"

#include "win16/gdi/gdi_object.h"
#include "win16/gdi/painter_dc.h"
#include "win16/user/activity.h"
#include "win16/user/window.h"

#include <QPaintEvent>
#include <QWidget>

#include <cmath>

namespace win16::user {

QSize PaintSurface::deviceSize() const {
    // Example: a 200 by 100 widget at a ratio of 1.5 gives 300 by 150, each side rounded to the
    // nearest pixel.
    const qreal scale = widget_->devicePixelRatioF();
    return QSize(qRound(widget_->width() * scale), qRound(widget_->height() * scale));
}

void PaintSurface::paint(QPaintEvent *event) {
    Activity activity;
    Session session;
    session.region = event->region();
    // Erases when an erasing request is pending, or when the area to paint does not meet the
    // rectangles of non-erasing requests. Both records then start over for the next paint.
    session.erase = eraseNext_ || !noErase_.contains(event->region().boundingRect());
    eraseNext_ = false;
    noErase_ = QRegion();
    // session_ points at this stack object only while WM_PAINT is delivered, and is reset below
    // before the object goes out of scope.
    session_ = &session;
    window_.deliver(WM_PAINT, 0, 0);
    if (session.painter) end(); // BeginPaint without EndPaint
    session_ = nullptr;
}

HDC PaintSurface::begin(PAINTSTRUCT &ps) {
    ps = PAINTSTRUCT{};
    if (!session_ || session_->painter) return 0;
    const QSize size = deviceSize();
    // A new size starts a new white image, so what was painted at the old size is dropped.
    if (surface_.size() != size) {
        surface_ = QImage(size, QImage::Format_RGB32);
        surface_.fill(Qt::white);
    }
    session_->painter = std::make_unique<QPainter>(&surface_);
    auto dc =
        std::make_unique<gdi::PainterDc>(*session_->painter, size, gdi::PainterDc::Surface::Raster);
    // Ruled on a second thread while the program draws.
    dc->ruleAlongside();
    session_->hdc = gdi::addDeviceContext(std::move(dc));
    const qreal scale = widget_->devicePixelRatioF();
    const QRectF logical = session_->region.boundingRect();
    // Logical to device pixels, outward. A region 10 wide from x=10 becomes a QRectF whose right
    // is 20, so the device span runs from floor(15)=15 to ceil(21*1.5)-1=31.
    const QRect r(QPoint(static_cast<int>(std::floor(logical.left() * scale)),
                         static_cast<int>(std::floor(logical.top() * scale))),
                  QPoint(static_cast<int>(std::ceil((logical.right() + 1) * scale)) - 1,
                         static_cast<int>(std::ceil((logical.bottom() + 1) * scale)) - 1));
    ps.hdc = session_->hdc;
    // RECT's right and bottom are exclusive, so 31 becomes 32.
    ps.rcPaint = RECT{static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
                      static_cast<int16_t>(r.right() + 1), static_cast<int16_t>(r.bottom() + 1)};
    ps.fErase = FALSE;
    if (session_->erase)
        ps.fErase = window_.deliver(WM_ERASEBKGND, session_->hdc, 0) ? FALSE : TRUE;
    return session_->hdc;
}

void PaintSurface::end() {
    if (!session_ || !session_->painter) return;
    // The DC is removed before its QPainter ends, so the handle is not left over an ended painter.
    gdi::removeDeviceContext(session_->hdc);
    session_->hdc = 0;
    session_->painter->end();
    session_->painter.reset();
    // The surface's pixels one to one onto the widget's device pixels.
    QPainter shown(widget_);
    // This runs within the paint event, where Qt lets a QPainter open on the widget; the whole
    // image is drawn, not only the region.
    shown.drawImage(QRectF(widget_->rect()), surface_, QRectF(surface_.rect()));
}

void PaintSurface::invalidate(const RECT *rect, bool erase) {
    // The rectangle comes in device pixels; Qt's update takes the logical
    // pixels that cover it.
    const qreal scale = widget_->devicePixelRatioF();
    // Device to logical pixels, inward. RECT 15,15,30,30 at 1.5 gives left floor(10)=10 and right
    // ceil(20)-1=19.
    QRect area = rect ? QRect(QPoint(static_cast<int>(std::floor(rect->left / scale)),
                                     static_cast<int>(std::floor(rect->top / scale))),
                              QPoint(static_cast<int>(std::ceil(rect->right / scale)) - 1,
                                     static_cast<int>(std::ceil(rect->bottom / scale)) - 1))
                      : widget_->rect();
    if (erase)
        eraseNext_ = true;
    else
        noErase_ += area;
    widget_->update(area);
}

std::optional<LRESULT> PaintSurface::defaultMessage(UINT message, WPARAM wParam,
                                                    HBRUSH background) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window_.handle(), &ps);
        EndPaint(window_.handle(), &ps);
        return 0;
    }
    if (message != WM_ERASEBKGND) return std::nullopt;
    // The whole area filled with the brush; 0 when there is no brush to
    // fill with or the DC is not one the window system made.
    const gdi::GdiObject *object = gdi::objectFromHandle(background);
    auto *dc = dynamic_cast<gdi::PainterDc *>(gdi::deviceContext(static_cast<HDC>(wParam)));
    if (!object || object->isPen() || object->isNull() || !dc) return 0;
    // COLORREF holds red in the low byte, then green, then blue.
    const COLORREF c = object->color;
    dc->painter().fillRect(QRect(QPoint(0, 0), deviceSize()),
                           QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    return 1;
}

} // namespace win16::user
