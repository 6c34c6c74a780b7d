// The renderer's pens: strokes reach the target with the pen restyled for
// their width (0 counting as 1), other pens and a null pen as they were,
// with the brush, and the target answers for the device.
#include "tools/rulivane-render/restyled_dc.h"
#include "win16/gdi/recording_dc.h"

#include <gtest/gtest.h>

#include <tuple>

using win16::gdi::GdiObject;
using win16::gdi::RecordingDc;

namespace {

// Sets only width, colour and style; every other GdiObject field keeps its default.
GdiObject Pen(int width, COLORREF color, int style = PS_SOLID) {
    GdiObject pen;
    pen.width = width;
    pen.color = color;
    pen.style = style;
    return pen;
}

// COLORREF holds bytes as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
const COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// Widths 1 and 2 have rules, and width 0 takes width 1's rule. Width 4 has none and passes
// unchanged. A PS_NULL pen stays null even at width 1. Each case builds a fresh target and dc, so
// no rule or selection carries over, and the brush, selected after the pen, must reach both
// strokes as null.
TEST(RestyledDc, EachPenReachesTheTargetInItsStyle) {
    struct Case {
        GdiObject drawn;
        int width;
        COLORREF color;
        bool null;
    } cases[] = {
        {Pen(0, kGreen), 3, kRed, false},           {Pen(1, kGreen), 3, kRed, false},
        {Pen(2, kGreen), 5, kBlue, false},          {Pen(4, kGreen), 4, kGreen, false},
        {Pen(1, kGreen, PS_NULL), 1, kGreen, true},
    };
    for (const Case &c : cases) {
        RecordingDc target(100, 100, 300);
        RestyledDc dc(target);
        dc.restylePen(1, 3, kRed);
        dc.restylePen(2, 5, kBlue);
        GdiObject hollow;
        hollow.kind = GdiObject::Kind::Brush;
        hollow.style = PS_NULL;
        dc.select(0, c.drawn);
        dc.select(0, hollow);
        dc.moveTo(10, 20);
        dc.lineTo(30, 20);
        dc.ellipse(40, 40, 60, 70);
        const auto &strokes = target.strokes();
        ASSERT_EQ(strokes.strokes().size(), 2u) << c.drawn.width;
        const auto &line = strokes.strokes()[0], &ellipse = strokes.strokes()[1];
        EXPECT_EQ(std::tuple(line.ellipse, line.a, line.b, line.c, line.d),
                  std::tuple(false, 10, 20, 30, 20));
        EXPECT_EQ(std::tuple(ellipse.ellipse, ellipse.a, ellipse.b, ellipse.c, ellipse.d),
                  std::tuple(true, 40, 40, 60, 70));
        for (const auto &s : strokes.strokes()) {
            const GdiObject &pen = strokes.style(s.pen);
            EXPECT_EQ(pen.width, c.width) << c.drawn.width;
            EXPECT_EQ(pen.color, c.color) << c.drawn.width;
            EXPECT_EQ(pen.isNull(), c.null) << c.drawn.width;
            EXPECT_TRUE(strokes.style(s.brush).isNull());
        }
    }
}

// 2550 x 3300 pixels at 300 dpi is an 8.5 x 11 inch page. Every queried index must come back
// exactly as the target gives it.
TEST(RestyledDc, TheTargetAnswersForTheDevice) {
    RecordingDc target(2550, 3300, 300);
    RestyledDc dc(target);
    for (int index : {HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY})
        EXPECT_EQ(dc.deviceCaps(index), target.deviceCaps(index)) << index;
    EXPECT_EQ(dc.deviceCaps(LOGPIXELSX), 300);
}

} // namespace
