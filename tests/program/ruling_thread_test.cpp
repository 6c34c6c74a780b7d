// Strokes ruled on a second thread while more are drawn come out as ruled
// on the calling thread: a dense paper, and strokes of several colours with
// filled ellipses over them, enough to be handed over in many batches.
#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/painter_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <random>

using win16::gdi::PainterDc;

namespace {

QImage Ruled(int w, int h, bool alongside, const std::function<void(HDC)> &draw) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto dc = std::make_unique<PainterDc>(painter, QSize(w, h), PainterDc::Surface::Raster);
    if (alongside) dc->ruleAlongside();
    HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
    draw(hdc);
    DeleteDC(hdc);
    return image;
}

TEST(RulingThread, ADensePaperComesOutAsRuledOnTheCallingThread) {
    SetBuiltinDefaults();
    LinLog = 0;
    R_Major = R_Minor = M_Major = M_Minor = 400;
    auto draw = [](HDC hdc) { DrawGraph(hdc, 640, 480); };
    EXPECT_EQ(Ruled(640, 480, true, draw), Ruled(640, 480, false, draw));
    SetBuiltinDefaults();
}

TEST(RulingThread, LaterStrokesStillCoverEarlierOnes) {
    // Lines and outlines in three colours, with a filled ellipse now and
    // then that covers some of them; the same strokes again after it.
    auto draw = [](HDC hdc) {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> coord(-20, 220), pick(0, 2);
        const COLORREF colors[] = {RGB(0, 0, 0), RGB(200, 30, 30), RGB(30, 30, 200)};
        for (int i = 0; i < 30000; ++i) {
            HPEN pen = CreatePen(PS_SOLID, 1 + pick(random) % 2, colors[pick(random)]);
            HGDIOBJ old = SelectObject(hdc, pen);
            if (i % 5000 == 4999) {
                const int brushes[] = {WHITE_BRUSH, GRAY_BRUSH, BLACK_BRUSH};
                SelectObject(hdc, GetStockObject(brushes[pick(random)]));
                Ellipse(hdc, coord(random), coord(random), coord(random), coord(random));
            } else if (i % 7 == 0) {
                SelectObject(hdc, GetStockObject(NULL_BRUSH));
                Ellipse(hdc, coord(random), coord(random), coord(random), coord(random));
            } else {
                MoveTo(hdc, static_cast<int16_t>(coord(random)),
                       static_cast<int16_t>(coord(random)));
                LineTo(hdc, static_cast<int16_t>(coord(random)),
                       static_cast<int16_t>(coord(random)));
            }
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
    };
    EXPECT_EQ(Ruled(200, 200, true, draw), Ruled(200, 200, false, draw));
}

} // namespace
