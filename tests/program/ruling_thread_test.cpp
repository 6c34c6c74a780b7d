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

TEST(RulingThread, AStrokeAgainAfterAnotherIsDrawnAgainWhereItCanBeSeen) {
    // Each stroke comes back after one other: a line of another colour
    // across it, the same line in a wider pen of its colour, a filled
    // ellipse over it, or an outline of its colour; or it is itself a
    // filled ellipse, with a line of its pen's colour across it between.
    struct Between {
        COLORREF color;
        int width, brush; // a stock brush, or -1 for a line
        bool filledAgain;
    };
    for (Between between :
         {Between{RGB(200, 30, 30), 1, -1, false}, Between{RGB(0, 0, 0), 2, -1, false},
          Between{RGB(0, 0, 0), 1, GRAY_BRUSH, false}, Between{RGB(0, 0, 0), 1, NULL_BRUSH, false},
          Between{RGB(0, 0, 0), 1, -1, true}}) {
        auto draw = [&](HDC hdc) {
            HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            HPEN other = CreatePen(PS_SOLID, between.width, between.color);
            for (int16_t k = 0; k < 40; ++k) {
                auto line = [&] {
                    if (between.filledAgain) {
                        SelectObject(hdc, GetStockObject(GRAY_BRUSH));
                        Ellipse(hdc, 4 * k, 20, 4 * k + 50, 140);
                        return;
                    }
                    MoveTo(hdc, 4 * k, 10);
                    LineTo(hdc, 200 - 3 * k, 150);
                };
                SelectObject(hdc, black);
                line();
                SelectObject(hdc, other);
                if (between.brush < 0) {
                    MoveTo(hdc, 4 * k, 150);
                    LineTo(hdc, 200 - 3 * k, 10);
                } else {
                    SelectObject(hdc, GetStockObject(between.brush));
                    Ellipse(hdc, 4 * k, 10, 4 * k + 60, 150);
                }
                SelectObject(hdc, black);
                line();
            }
            SelectObject(hdc, GetStockObject(BLACK_PEN));
            DeleteObject(black);
            DeleteObject(other);
        };
        EXPECT_EQ(Ruled(220, 160, true, draw), Ruled(220, 160, false, draw))
            << "between: width " << between.width << ", brush " << between.brush
            << (between.filledAgain ? ", a filled ellipse again" : "");
    }
}

} // namespace
