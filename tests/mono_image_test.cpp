// The renderer's black-and-white picture, ruled a band at a time, is the
// picture of the whole area ruled at once.
#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/mono_image.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/recording_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>

using namespace win16::gdi;

namespace {

// Paints the graph straight onto a white image through a raster PainterDc; the inner block ends
// the painter and the handle before the image is converted and returned.
QImage RuledAtOnce(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        HDC hdc = addDeviceContext(
            std::make_unique<PainterDc>(painter, QSize(w, h), PainterDc::Surface::Raster));
        DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
        DeleteDC(hdc);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage RuledInBands(int w, int h, int bandPixels) {
    // Records the drawing at 300 dpi instead of painting it; removeDeviceContext hands the
    // recording back from the handle, and monoImage replays it into a picture of bandPixels pixels
    // a band.
    HDC hdc = addDeviceContext(std::make_unique<RecordingDc>(w, h, 300));
    DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    const std::unique_ptr<DeviceContext> recording = removeDeviceContext(hdc);
    return monoImage(static_cast<const RecordingDc &>(*recording), w, h, 300, bandPixels)
        .convertToFormat(QImage::Format_RGB32);
}

TEST(MonoImage, BandsMakeThePictureOfTheWholeArea) {
    struct Case {
        const char *paper;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"linear lin-log", [] {}},
        {"logarithmic lin-log", [] { Xlin = Ylin = 0; }},
        {"linear polar",
         [] {
             LinLog = 0;
             R_Major = 7, R_Minor = 13, M_Major = 9, M_Minor = 4;
         }},
        {"logarithmic polar",
         [] {
             LinLog = 0;
             Rlin = Mlin = 0;
         }},
        {"dense polar",
         [] {
             LinLog = 0;
             R_Major = R_Minor = M_Major = M_Minor = 999;
         }},
    };
    for (const Case &c : cases) {
        // The settings are globals, so each case starts again from the built-in defaults before
        // changing its own.
        SetBuiltinDefaults();
        c.set();
        const QImage whole = RuledAtOnce(301, 257);
        // The area is 301 × 257 = 77357 pixels: bands of one pixel, of 7 and of 64 rows, and of
        // 2^21 = 2097152 pixels, which hold the whole area in a single band.
        for (int band : {1, 301 * 7, 301 * 64, 1 << 21}) {
            SCOPED_TRACE(std::string(c.paper) + ", bands of " + std::to_string(band) + " pixels");
            EXPECT_EQ(RuledInBands(301, 257, band), whole);
        }
    }
    // Leaves the defaults in place for the tests that run after.
    SetBuiltinDefaults();
}

TEST(MonoImage, AWhitePageAndOneRow) {
    SetBuiltinDefaults();
    // The first check is the white page of the test's name.
    M_Major = R_Major = 0;
    LinLog = 0;
    EXPECT_EQ(RuledInBands(40, 30, 100), RuledAtOnce(40, 30));
    SetBuiltinDefaults();
    // One row 500 pixels long, in bands of 100 pixels, is five bands.
    EXPECT_EQ(RuledInBands(500, 1, 100), RuledAtOnce(500, 1));
}

} // namespace
