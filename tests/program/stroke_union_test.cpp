// Strokes of one colour ruled as the union of their pixels are, pixel for
// pixel, the strokes ruled one by one: fans of lines through one centre,
// outlines about one middle and strokes anywhere, with both pens and a
// wider one, cut to the image's edges, a band of rows and a rectangle, on
// 32-bit, 8-bit and 1-bit images; and the default and densest polar papers
// at the sizes of a screen and a page.
#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/bit_rows.h"
#include "win16/gdi/image_bits.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/recording_dc.h"
#include "win16/gdi/rule_strokes.h"
#include "win16/gdi/stroke_union.h"
#include "tests/support/image_difference.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace win16::gdi;

namespace {

struct Stroke {
    bool ellipse;
    int a, b, c, d; // from (a, b) to (c, d), or the ellipse's box
    int width;      // of the pen
};

QImage Blank(QImage::Format format, QSize size) {
    QImage image(size, format);
    if (format == QImage::Format_Mono) image.setColorTable(ImageBits::monoColorTable());
    if (format == QImage::Format_Indexed8)
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 30, 30)});
    image.fill(Qt::white);
    return image;
}

GdiObject Pen(int width) {
    GdiObject pen;
    pen.width = width;
    return pen;
}

// The strokes ruled one by one, as a raster context rules them.
QImage OneByOne(const std::vector<Stroke> &strokes, QImage image, QRect clip) {
    PainterDc dc(*ImageBits::of(image, clip), 96);
    GdiObject hollow;
    hollow.kind = GdiObject::Kind::Brush;
    hollow.style = PS_NULL;
    dc.select(0, hollow);
    for (const Stroke &s : strokes) {
        dc.select(0, Pen(s.width));
        if (s.ellipse) {
            dc.ellipse(s.a, s.b, s.c, s.d);
        } else {
            dc.moveTo(s.a, s.b);
            dc.lineTo(s.c, s.d);
        }
    }
    return image;
}

QImage AsUnion(const std::vector<Stroke> &strokes, QImage image, QRect clip) {
    StrokeUnion ruled;
    for (const Stroke &s : strokes) {
        auto at = [](int v) { return static_cast<int16_t>(v); };
        if (s.ellipse)
            ruled.ellipse(RECT{at(s.a), at(s.b), at(s.c), at(s.d)}, s.width);
        else
            ruled.line(POINT{at(s.a), at(s.b)}, POINT{at(s.c), at(s.d)}, s.width);
    }
    PainterDc dc(*ImageBits::of(image, clip), 96);
    dc.rule(ruled, RGB(0, 0, 0));
    return image;
}

// The union against the strokes one by one, on each surface and clip.
void ExpectUnionIsOneByOne(const std::vector<Stroke> &strokes, QSize size,
                           const std::string &what) {
    const QRect whole(QPoint(0, 0), size);
    const QRect clips[] = {
        whole, QRect(0, size.height() / 3, size.width(), size.height() / 4 + 1),
        QRect(size.width() / 5, size.height() / 7, size.width() / 2, size.height() / 2)};
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Mono})
        for (const QRect &clip : clips) {
            const QImage blank = Blank(format, size);
            const QImage expected = OneByOne(strokes, blank, clip);
            const QImage ruled = AsUnion(strokes, blank, clip);
            ASSERT_TRUE(ruled == expected)
                << what << ", format " << format << ", clip " << clip.x() << "," << clip.y() << " "
                << clip.width() << "x" << clip.height() << ": " << FirstDifference(ruled, expected);
        }
}

TEST(StrokeUnion, FansOfLinesThroughOneCentre) {
    // Radials as polar paper draws them, from truncated rim points to the
    // centre, and some the other way; the centre inside, on the edge or
    // beyond the image; few lines and as many as the rim has pixels.
    std::mt19937 random(24);
    const QSize size(181, 143);
    for (int fan = 0; fan < 40; ++fan) {
        std::uniform_int_distribution<int> centre(-60, 240), radius(1, 260), count(1, 1500),
            pen(1, 3);
        const int cx = centre(random), cy = centre(random) * 3 / 4, r = radius(random);
        const int n = fan % 4 == 0 ? 12 : count(random);
        std::uniform_real_distribution<double> turn(0, 6.283185307179586);
        std::vector<Stroke> strokes;
        for (int i = 0; i < n; ++i) {
            const double theta = fan % 2 ? turn(random) : i * 6.283185307179586 / n;
            const int x = static_cast<int>(r * std::cos(theta) + cx),
                      y = static_cast<int>(r * std::sin(theta) + cy);
            const int width = fan % 3 == 0 ? pen(random) : 1 + i % 2;
            if (i % 9 == 4)
                strokes.push_back({false, cx, cy, x, y, width});
            else
                strokes.push_back({false, x, y, cx, cy, width});
        }
        ExpectUnionIsOneByOne(strokes, size,
                              "fan " + std::to_string(fan) + " about (" + std::to_string(cx) +
                                  ", " + std::to_string(cy) + "), radius " + std::to_string(r));
        if (HasFatalFailure()) return;
    }
}

TEST(StrokeUnion, OutlinesAboutOneMiddle) {
    // Circles of every radius or some, boxes of either parity, ellipses,
    // the pens of polar paper and a wider one; middles inside and beyond.
    std::mt19937 random(25);
    const QSize size(173, 151);
    for (int group = 0; group < 30; ++group) {
        std::uniform_int_distribution<int> centre(-40, 210), pen(1, 3), odd(0, 1), skip(1, 6);
        const int cx = centre(random), cy = centre(random);
        const int step = group % 3 == 0 ? 1 : skip(random);
        std::vector<Stroke> strokes;
        for (int r = 0; r < 130; r += step) {
            const int width = group % 2 ? pen(random) : 1 + r % 2;
            const int wider = group % 5 == 0 ? odd(random) : 0, taller = group % 4 == 1 ? r / 3 : 0;
            strokes.push_back({true, cx - r, cy - r - taller, cx + r + wider, cy + r, width});
        }
        ExpectUnionIsOneByOne(strokes, size,
                              "outlines about (" + std::to_string(cx) + ", " + std::to_string(cy) +
                                  "), every " + std::to_string(step));
        if (HasFatalFailure()) return;
    }
}

TEST(StrokeUnion, OutlinesOfBoxesAsLargeAsCoordinatesGo) {
    // Arcs of circles and ellipses whose boxes reach past 8192 pixels,
    // where the walk turns from whole numbers to floating point, crossing
    // the image from a middle inside or outside it.
    const QSize size(150, 131);
    struct Group {
        int cx, cy, from, to, taller;
    };
    for (const Group g : {Group{4160, 65, 4090, 4110, 0}, Group{-4020, 60, 4080, 4100, 3},
                          Group{70, 4150, 4090, 4110, -2}, Group{-8120, 50, 8150, 8210, 0},
                          Group{60, -8150, 8180, 8200, 1}, Group{-16300, 70, 16330, 16345, 0}}) {
        std::vector<Stroke> strokes;
        for (int r = g.from; r <= g.to; ++r)
            strokes.push_back(
                {true, g.cx - r, g.cy - r - g.taller, g.cx + r + r % 2, g.cy + r, 1 + r % 2});
        ExpectUnionIsOneByOne(strokes, size,
                              "outlines about (" + std::to_string(g.cx) + ", " +
                                  std::to_string(g.cy) + "), radii " + std::to_string(g.from) +
                                  " to " + std::to_string(g.to));
        if (HasFatalFailure()) return;
    }
}

TEST(StrokeUnion, StrokesAnywhere) {
    // Lines of every direction and length, points, lines along the axes
    // and ellipses of any box, crossing and repeating one another, straight
    // after themselves too.
    std::mt19937 random(26);
    const QSize size(97, 83);
    for (int round = 0; round < 30; ++round) {
        std::uniform_int_distribution<int> coord(-30, 120), near(-3, 3), pen(1, 3), kind(0, 9);
        std::vector<Stroke> strokes;
        for (int i = 0; i < 300; ++i) {
            const int a = coord(random), b = coord(random);
            switch (kind(random)) {
            case 0:
                strokes.push_back(
                    {true, a, b, a + near(random) * 9, b + near(random) * 7, pen(random)});
                break;
            case 1:
                strokes.push_back({false, a, b, a + near(random), b + near(random), pen(random)});
                break;
            case 2:
                strokes.push_back({false, a, b, a, coord(random), pen(random)});
                break;
            case 3: {
                // The stroke before again, with the same pen or another.
                Stroke again = strokes.empty() ? Stroke{false, a, b, b, a, 1} : strokes.back();
                if (i % 2) again.width = pen(random);
                strokes.push_back(again);
                break;
            }
            default:
                strokes.push_back({false, a, b, coord(random), coord(random), pen(random)});
            }
        }
        ExpectUnionIsOneByOne(strokes, size, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

TEST(BitRows, TurnedOverTheDiagonalAndReadAsRuns) {
    // Sizes across the 64-pixel blocks; every pixel set at random.
    std::mt19937 random(27);
    for (QSize size : {QSize(1, 1), QSize(63, 65), QSize(130, 7), QSize(200, 129)}) {
        BitRows bits(size.height(), size.width());
        std::vector<std::vector<bool>> set(
            static_cast<std::size_t>(size.height()),
            std::vector<bool>(static_cast<std::size_t>(size.width())));
        std::uniform_int_distribution<int> x(-5, size.width() + 5), y(0, size.height() - 1);
        for (int i = 0; i < 300; ++i) {
            const int row = y(random), x0 = x(random), x1 = x0 + x(random) % 70;
            bits.set(row, x0, x1);
            for (int v = std::max(x0, 0); v <= std::min(x1, size.width() - 1); ++v)
                set[static_cast<std::size_t>(row)][static_cast<std::size_t>(v)] = true;
        }
        const BitRows turned = bits.transposed();
        ASSERT_EQ(turned.rows(), size.width());
        ASSERT_EQ(turned.width(), size.height());
        std::vector<std::vector<bool>> read(
            static_cast<std::size_t>(size.height()),
            std::vector<bool>(static_cast<std::size_t>(size.width())));
        int runs = 0;
        turned.forEachRun([&](int row, int x0, int length) {
            ASSERT_GT(length, 0);
            ++runs;
            for (int v = x0; v < x0 + length; ++v)
                read[static_cast<std::size_t>(v)][static_cast<std::size_t>(row)] = true;
        });
        EXPECT_EQ(read, set) << size.width() << "x" << size.height();
        EXPECT_GT(runs, 0);
    }
}

// The paper's strokes as DrawGraph draws them at the size.
std::unique_ptr<RecordingDc> Recorded(int width, int height) {
    HDC hdc = addDeviceContext(std::make_unique<RecordingDc>(width, height, 96));
    DrawGraph(hdc, static_cast<int16_t>(width), static_cast<int16_t>(height));
    std::unique_ptr<DeviceContext> dc = removeDeviceContext(hdc);
    return std::unique_ptr<RecordingDc>(static_cast<RecordingDc *>(dc.release()));
}

// Ruled in runs of one colour, each kind of stroke a union or one by one as
// it has few or many: the default polar papers, whose outlines are united
// among radials ruled one by one, and the densest.
TEST(StrokeUnion, ThePolarPapersAtTheSizesOfScreensAndAPage) {
    struct Paper {
        const char *name;
        int16_t linear;
        bool densest;
    };
    for (const Paper paper :
         {Paper{"linear", 1, false}, Paper{"logarithmic", 0, false},
          Paper{"densest linear", 1, true}, Paper{"densest logarithmic", 0, true}})
        for (QSize size : {QSize(1920, 1080), QSize(3840, 2160), QSize(4960, 7015)}) {
            SetBuiltinDefaults();
            LinLog = 0, Rlin = Mlin = paper.linear;
            if (paper.densest)
                R_Major = R_Minor = M_Major = M_Minor = R_Cycles = R_CycleDivisions = M_Cycles =
                    M_CycleDivisions = 32767;
            const std::unique_ptr<RecordingDc> recording = Recorded(size.width(), size.height());
            SetBuiltinDefaults();
            const StrokeList &strokes = recording->strokes();
            const QImage blank = Blank(QImage::Format_Mono, size);
            QImage oneByOne = blank, ruled = blank;
            {
                PainterDc dc(*ImageBits::of(oneByOne, oneByOne.rect()), 96);
                for (const StrokeList::Stroke &s : strokes.strokes())
                    strokes.draw(dc, s);
            }
            {
                PainterDc dc(*ImageBits::of(ruled, ruled.rect()), 96);
                ruleStrokes(strokes, dc);
            }
            ASSERT_TRUE(ruled == oneByOne)
                << paper.name << " polar paper, " << size.width() << "x" << size.height() << ": "
                << FirstDifference(ruled, oneByOne);
        }
}

} // namespace
