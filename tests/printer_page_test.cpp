// The printer context draws each place of a page once, at its widest pen,
// unless something filled may cover what was drawn before it.
#include "win16/gdi/printer_dc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <memory>

using win16::gdi::PrinterDc;
using win16::gdi::PrintSpool;

namespace {

// A test spool that writes the document as PDF into a memory buffer, with a fixed 600 by 800
// printable area at 100 dots per inch.
class MemorySpool final : public PrintSpool {
  public:
    std::string printerName() const override { return "memory"; }
    QSize printableArea() const override { return {600, 800}; }
    int dotsPerInch() const override { return 100; }
    QSize sheetMillimetres() const override { return {152, 203}; }
    Start startDocument(const std::string &) override {
        buffer_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        return Start::Started;
    }
    // Each page gets a new painter on the one writer, so startDocument must have run first.
    QPainter *beginPage() override {
        painter_ = std::make_unique<QPainter>(writer_.get());
        return painter_.get();
    }
    // The painter goes before the writer it paints on. The callback is never called.
    End endDocument(const std::function<bool()> &) override {
        painter_.reset();
        writer_.reset();
        return End::Done;
    }
    void abortDocument() override { endDocument({}); }

  private:
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
};

// How many strokes the page of `draw` is made of.
std::size_t StrokesOnThePage(const std::function<void(HDC)> &draw) {
    std::size_t total = 0;
    // The hook keeps the total from its last call as the page's stroke count. If the hook is never
    // called, the count stays 0.
    PrinterDc::setChunkHook([&](std::size_t, std::size_t all) { total = all; });
    HDC hdc =
        win16::gdi::addDeviceContext(std::make_unique<PrinterDc>(std::make_unique<MemorySpool>()));
    // Start the document, draw, end the page, then end the document, the order a printing program
    // uses.
    EXPECT_GT(Escape(hdc, STARTDOC, 4, "page", nullptr), 0);
    draw(hdc);
    EXPECT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(hdc);
    // Clearing the hook stops later tests from writing into this call's local total after it is
    // gone.
    PrinterDc::setChunkHook({});
    return total;
}

// Both ends are cut to 16 bits, the width MoveTo and LineTo take.
void Line(HDC hdc, int x0, int y0, int x1, int y1) {
    MoveTo(hdc, static_cast<int16_t>(x0), static_cast<int16_t>(y0));
    LineTo(hdc, static_cast<int16_t>(x1), static_cast<int16_t>(y1));
}

// Eight shapes are drawn but four places are expected: the line three times (back, then wide), the
// 50..150 box twice, the 151 box once, and the red line once.
TEST(PrinterPage, EachPlaceOnceAtItsWidestPen) {
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_EQ(StrokesOnThePage([&](HDC hdc) {
                  // A hollow brush, so no ellipse covers an earlier stroke and repeats can merge.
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

// The white-filled ellipse may cover the first line, so the same line drawn after it still counts:
// three strokes, not two.
TEST(PrinterPage, AFilledEllipseKeepsEveryStroke) {
    EXPECT_EQ(StrokesOnThePage([](HDC hdc) {
                  Line(hdc, 10, 10, 300, 10);
                  Ellipse(hdc, 0, 0, 100, 100); // the initial brush is white
                  Line(hdc, 10, 10, 300, 10);
              }),
              3u);
}

} // namespace
