// The printer context draws each place of a page once, at its widest pen,
// unless something filled may cover what was drawn before it.
#include "support/gdi_watch_hooks.h"
#include "support/pdf_spool.h"
#include "win16/gdi/printer_dc.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <memory>

using win16::gdi::PrinterDc;

namespace {

// How many strokes the page of `draw` is made of.
std::size_t StrokesOnThePage(const std::function<void(HDC)> &draw) {
    std::size_t total = 0;
    win16::gdi::setChunkHook([&](std::size_t, std::size_t all) { total = all; });
    QByteArray pdf;
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<PrinterDc>(
        std::make_unique<PdfSpool>(pdf, QSize(600, 800), 100, QSize(152, 203))));
    EXPECT_GT(Escape(hdc, STARTDOC, 4, "page", nullptr), 0);
    draw(hdc);
    EXPECT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    win16::gdi::setChunkHook({});
    return total;
}

void Line(HDC hdc, int x0, int y0, int x1, int y1) {
    MoveTo(hdc, static_cast<int16_t>(x0), static_cast<int16_t>(y0));
    LineTo(hdc, static_cast<int16_t>(x1), static_cast<int16_t>(y1));
}

TEST(PrinterPage, EachPlaceOnceAtItsWidestPen) {
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_EQ(StrokesOnThePage([&](HDC hdc) {
                  SelectObject(hdc, GetStockObject(NULL_BRUSH));
                  Line(hdc, 10, 10, 300, 200);
                  Line(hdc, 300, 200, 10, 10); // the same line drawn back
                  SelectObject(hdc, wide);
                  Line(hdc, 10, 10, 300, 200); // wider over it
                  Ellipse(hdc, 50, 50, 150, 150);
                  SelectObject(hdc, GetStockObject(BLACK_PEN));
                  Ellipse(hdc, 50, 50, 150, 150); // thinner under it
                  Ellipse(hdc, 50, 50, 151, 150); // another box
                  SelectObject(hdc, red);
                  Line(hdc, 10, 10, 300, 200); // another colour
                  SelectObject(hdc, GetStockObject(BLACK_PEN));
              }),
              4u);
    DeleteObject(wide);
    DeleteObject(red);
}

TEST(PrinterPage, AFilledEllipseKeepsEveryStroke) {
    EXPECT_EQ(StrokesOnThePage([](HDC hdc) {
                  Line(hdc, 10, 10, 300, 10);
                  Ellipse(hdc, 0, 0, 100, 100); // the initial brush is white
                  Line(hdc, 10, 10, 300, 10);
              }),
              3u);
}

} // namespace
