// The renderer's black-and-white picture, ruled straight into one bit a
// pixel, in parts of rows side by side or while it is drawn, is the
// picture Qt's painter paints of the whole area at once.
#include "src/draw.h"
#include "src/global.h"
#include "tools/rulivane-render/picture/mono_image.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/recording_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>

using namespace win16::gdi;
using render::monoImage;

namespace {

// Painted by Qt's painter itself: the context writes the bits of 32-bit
// images only, so a 16-bit one (black and white stay exact) is painted.
QImage RuledAtOnce(int w, int h) {
    QImage image(w, h, QImage::Format_RGB16);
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

QImage RuledInParts(int w, int h, int parts = 0) {
    HDC hdc = addDeviceContext(std::make_unique<RecordingDc>(w, h, 300));
    DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    const std::unique_ptr<DeviceContext> recording = removeDeviceContext(hdc);
    return monoImage(static_cast<const RecordingDc &>(*recording), w, h, 300, parts)
        .convertToFormat(QImage::Format_RGB32);
}

TEST(MonoImage, PartsMakeThePictureOfTheWholeArea) {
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
        SetBuiltinDefaults();
        c.set();
        const QImage whole = RuledAtOnce(301, 257);
        for (int parts : {257, 37, 5, 2, 1}) {
            SCOPED_TRACE(std::string(c.paper) + ", in " + std::to_string(parts) + " parts");
            EXPECT_EQ(RuledInParts(301, 257, parts), whole);
        }
        SCOPED_TRACE(std::string(c.paper) + ", ruled while drawn");
        EXPECT_EQ(monoImage(301, 257, 300, [](HDC hdc) { DrawGraph(hdc, 301, 257); })
                      .convertToFormat(QImage::Format_RGB32),
                  whole);
    }
    SetBuiltinDefaults();
}

TEST(MonoImage, AWhitePageAndOneRow) {
    SetBuiltinDefaults();
    M_Major = R_Major = 0;
    LinLog = 0;
    EXPECT_EQ(RuledInParts(40, 30, 3), RuledAtOnce(40, 30));
    SetBuiltinDefaults();
    EXPECT_EQ(RuledInParts(500, 1, 3), RuledAtOnce(500, 1));
}

} // namespace
