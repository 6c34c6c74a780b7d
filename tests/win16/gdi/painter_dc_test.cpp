// The raster painter context keeps the platform's pixel rules: which pixels
// LineTo and Ellipse paint with the 1- and 2-pixel pens and the null brush;
// what PatBlt fills with a brush and where SetDIBitsToDevice puts the rows
// of a bitmap handed over in bands.
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/trace_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using win16::gdi::PainterDc;

namespace {

// A 16 x 16 white image with a painter context over it.
class Canvas {
  public:
    Canvas() : image_(16, 16, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        painter_ = std::make_unique<QPainter>(&image_);
        hdc_ = win16::gdi::addDeviceContext(
            std::make_unique<PainterDc>(*painter_, QSize(16, 16), PainterDc::Surface::Raster));
    }
    ~Canvas() { DeleteDC(hdc_); }
    HDC hdc() const { return hdc_; }

    // The painted pixels as rows of '#' and '.'.
    std::vector<std::string> rows() {
        painter_->end();
        std::vector<std::string> out;
        for (int y = 0; y < image_.height(); ++y) {
            std::string row;
            for (int x = 0; x < image_.width(); ++x)
                row += image_.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
            out.push_back(row);
        }
        return out;
    }

  private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    HDC hdc_;
};

std::vector<std::string> Crop(const std::vector<std::string> &rows, int x, int y, int w, int h) {
    std::vector<std::string> out;
    for (int r = y; r < y + h; ++r)
        out.push_back(rows[r].substr(x, w));
    return out;
}

struct LineCase {
    const char *what;
    int pen; // 1 or 2
    int x0, y0, x1, y1;
    std::vector<std::string> expected; // pixels of the 8 x 8 crop at (2, 2)
};

class LinePixels : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePixels, PaintsUpToButNotIncludingTheEndPoint) {
    const LineCase &c = GetParam();
    Canvas canvas;
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(canvas.hdc(), c.pen == 2 ? wide : GetStockObject(BLACK_PEN));
    MoveTo(canvas.hdc(), c.x0, c.y0);
    LineTo(canvas.hdc(), c.x1, c.y1);
    SelectObject(canvas.hdc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    EXPECT_EQ(Crop(canvas.rows(), 2, 2, 8, 8), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LinePixels, ::testing::Values(
    LineCase{"vertical upward", 1, 4, 8, 4, 3,
             {"........", "........", "..#.....", "..#.....", "..#.....", "..#.....", "..#.....", "........"}},
    LineCase{"vertical downward", 1, 4, 3, 4, 8,
             {"........", "..#.....", "..#.....", "..#.....", "..#.....", "..#.....", "........", "........"}},
    LineCase{"horizontal to the right", 1, 3, 5, 8, 5,
             {"........", "........", "........", ".#####..", "........", "........", "........", "........"}},
    LineCase{"horizontal to the left", 1, 8, 5, 3, 5,
             {"........", "........", "........", "..#####.", "........", "........", "........", "........"}},
    LineCase{"diagonal", 1, 2, 2, 7, 7,
             {"#.......", ".#......", "..#.....", "...#....", "....#...", "........", "........", "........"}},
    LineCase{"shallow diagonal", 1, 2, 3, 9, 6,
             {"........", "##......", "..##....", "....##..", "......#.", "........", "........", "........"}},
    LineCase{"2-pixel vertical covers x - 1 and x", 2, 5, 8, 5, 4,
             {"........", "........", "..##....", "..##....", "..##....", "..##....", "..##....", "........"}},
    LineCase{"2-pixel horizontal covers y - 1 and y", 2, 3, 5, 7, 5,
             {"........", "........", "#####...", "#####...", "........", "........", "........", "........"}},
    LineCase{"2-pixel diagonal widens each pixel up and left", 2, 3, 3, 6, 6,
             {"##......", "###.....", ".###....", "..##....", "........", "........", "........", "........"}},
    LineCase{"a point-long line paints nothing", 1, 5, 5, 5, 5,
             {"........", "........", "........", "........", "........", "........", "........", "........"}}));
// clang-format on

TEST(EllipsePixels, InscribedInItsBoxUpToRightAndBottom) {
    Canvas canvas;
    SelectObject(canvas.hdc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.hdc(), 2, 3, 12, 10);
    auto rows = canvas.rows();
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (rows[y][x] == '#') {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 11);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 9);
    EXPECT_EQ(rows[6][7], '.') << "the null brush leaves the inside unpainted";
}

TEST(EllipsePixels, NullBrushKeepsEarlierLinesVisible) {
    Canvas canvas;
    MoveTo(canvas.hdc(), 7, 1);
    LineTo(canvas.hdc(), 7, 15);
    SelectObject(canvas.hdc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.hdc(), 1, 1, 15, 15);
    auto rows = canvas.rows();
    EXPECT_EQ(rows[8][7], '#');
}

TEST(EllipsePixels, WhiteBrushFillsTheInside) {
    Canvas canvas;
    MoveTo(canvas.hdc(), 7, 1);
    LineTo(canvas.hdc(), 7, 15);
    Ellipse(canvas.hdc(), 1, 1, 15, 15); // the initial brush is white
    EXPECT_EQ(canvas.rows()[8][7], '.');
}

TEST(EllipsePixels, EmptyBoxPaintsNothingAndWidePenStaysInside) {
    Canvas canvas;
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(canvas.hdc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.hdc(), 8, 8, 8, 8);
    SelectObject(canvas.hdc(), wide);
    Ellipse(canvas.hdc(), 2, 2, 14, 14);
    SelectObject(canvas.hdc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    auto rows = canvas.rows();
    EXPECT_EQ(rows[8][8], '.');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool outside = x < 2 || x > 13 || y < 2 || y > 13;
            EXPECT_TRUE(!outside || rows[y][x] == '.') << x << "," << y;
        }
    }
    EXPECT_EQ(rows[8].substr(2, 2), "##") << "two pixels thick";
}

} // namespace

namespace {

// A stroke is not painted twice, but one painted over by a filled ellipse
// must come back when it is drawn again.
TEST(RepeatedStrokes, ALineCoveredByAFilledEllipseIsDrawnAgain) {
    Canvas canvas;
    MoveTo(canvas.hdc(), 7, 1);
    LineTo(canvas.hdc(), 7, 15);
    Ellipse(canvas.hdc(), 1, 1, 15, 15); // the initial brush is white
    MoveTo(canvas.hdc(), 7, 1);
    LineTo(canvas.hdc(), 7, 15);
    EXPECT_EQ(canvas.rows()[8][7], '#');
}

TEST(RepeatedStrokes, AThinLineOverAThickOneOfTheSamePlaceChangesNothing) {
    Canvas canvas;
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(canvas.hdc(), wide);
    MoveTo(canvas.hdc(), 6, 12);
    LineTo(canvas.hdc(), 6, 2);
    SelectObject(canvas.hdc(), GetStockObject(BLACK_PEN));
    MoveTo(canvas.hdc(), 6, 12);
    LineTo(canvas.hdc(), 6, 2);
    DeleteObject(wide);
    auto rows = canvas.rows();
    EXPECT_EQ(rows[7].substr(4, 4), ".##.");
}

} // namespace

namespace {

// What the raster context paints into a w x h image whose top-left is at
// (ox, oy) of the drawing, through the painter (on a 16-bit image, whose
// bits the context does not write itself) or straight into the image's
// pixels.
QImage Painted(int w, int h, int ox, int oy, bool throughPainter, int pen, POINT from, POINT to) {
    QImage image(w, h, throughPainter ? QImage::Format_RGB16 : QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    HDC hdc = win16::gdi::addDeviceContext(
        std::make_unique<PainterDc>(painter, QSize(w, h), PainterDc::Surface::Raster));
    HPEN wide = CreatePen(PS_SOLID, pen, RGB(0, 0, 0));
    SelectObject(hdc, wide);
    MoveTo(hdc, static_cast<int16_t>(from.x - ox), static_cast<int16_t>(from.y - oy));
    LineTo(hdc, static_cast<int16_t>(to.x - ox), static_cast<int16_t>(to.y - oy));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    DeleteDC(hdc);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// A line written straight into the image's pixels is what the painter
// paints; a wide one that leaves the image paints inside it what it paints
// there in a larger image.
TEST(WideLines, PaintInsideTheImageWhatTheyPaintInALargerOne) {
    struct Case {
        const char *what;
        POINT from, to;
    };
    const Case cases[] = {
        {"steep, through top and bottom", {30, -40}, {45, 140}},
        {"shallow, through top and bottom", {-200, -3}, {300, 103}},
        {"upward, starting below", {10, 150}, {70, -60}},
        {"shallow, leaving at the bottom", {5, 95}, {95, 105}},
        {"wholly above", {0, -20}, {90, -5}},
        {"from far outside to the middle", {-30000, 30000}, {50, 50}},
        {"steep, upward, inside", {60, 90}, {47, 12}},
        {"steep, downward, ending on the bottom row", {20, 3}, {31, 99}},
        {"steep, shorter than the pen is wide", {40, 40}, {41, 43}},
        {"steep, upward, shorter than the pen is wide", {60, 40}, {58, 36}},
    };
    for (int pen : {1, 2, 3, 5}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", pen " + std::to_string(pen));
            const QImage direct = Painted(100, 100, 0, 0, false, pen, c.from, c.to);
            EXPECT_EQ(direct, Painted(100, 100, 0, 0, true, pen, c.from, c.to));
            // The painter's own one-pixel lines are cut to the image before
            // they are walked, which may move their pixels.
            if (pen > 1) {
                EXPECT_EQ(direct, Painted(400, 400, -150, -150, false, pen, c.from, c.to)
                                      .copy(150, 150, 100, 100));
            }
        }
    }
}

// A wide line is the union of a w x w square, from w / 2 up and left, at
// each pixel Bresenham's algorithm gives the line: painted here square by
// square and compared with the context's runs, written straight into the
// image and through the painter, at every slope and cut by the image.
TEST(WideLines, AreTheSquaresOfTheLinesPixels) {
    std::mt19937 random(7);
    auto coordinate = [&] { return static_cast<int>(random() % 90) - 15; };
    for (int i = 0; i < 300; ++i) {
        const POINT from{static_cast<int16_t>(coordinate()), static_cast<int16_t>(coordinate())};
        const POINT to{static_cast<int16_t>(coordinate()), static_cast<int16_t>(coordinate())};
        if (from.x == to.x || from.y == to.y) continue; // along an axis: one rectangle
        const int pen = 2 + i % 4;
        QImage squares(60, 60, QImage::Format_RGB32);
        squares.fill(Qt::white);
        {
            QPainter painter(&squares);
            const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
            const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
            const int major = std::max(dx, dy), minor = std::min(dx, dy);
            for (int k = 0; k < major; ++k) {
                const int m = (2 * k * minor + major) / (2 * major);
                const int x = from.x + sx * (dx >= dy ? k : m),
                          y = from.y + sy * (dx >= dy ? m : k);
                painter.fillRect(x - pen / 2, y - pen / 2, pen, pen, Qt::black);
            }
        }
        SCOPED_TRACE("(" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" +
                     std::to_string(to.x) + ", " + std::to_string(to.y) + "), pen " +
                     std::to_string(pen));
        EXPECT_EQ(Painted(60, 60, 0, 0, false, pen, from, to), squares);
        EXPECT_EQ(Painted(60, 60, 0, 0, true, pen, from, to), squares);
    }
}

} // namespace

namespace {

// The inner ring of a 2-pixel circle is the outline of the circle one
// smaller: drawn once, but drawn again once a filled ellipse covered it.
TEST(RepeatedStrokes, AnOutlineCoveredByAFilledEllipseIsDrawnAgain) {
    Canvas canvas;
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(canvas.hdc(), wide);
    SelectObject(canvas.hdc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.hdc(), 2, 2, 14, 14);
    SelectObject(canvas.hdc(), GetStockObject(WHITE_BRUSH));
    SelectObject(canvas.hdc(), GetStockObject(NULL_PEN));
    Ellipse(canvas.hdc(), 0, 0, 16, 16);
    SelectObject(canvas.hdc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.hdc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.hdc(), 3, 3, 13, 13); // the inner ring's outline
    DeleteObject(wide);
    auto rows = canvas.rows();
    EXPECT_EQ(rows[8][3], '#');
    EXPECT_EQ(rows[8][2], '.');
}

} // namespace

// ------------------------------------------------------------------ brushes and bitmaps

namespace {

// The pixels of an image as characters: '#' black, '.' white, 'r' red,
// 'g' green, 'b' blue, '?' anything else.
std::vector<std::string> Colours(const QImage &image) {
    std::vector<std::string> out;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == qRgb(0, 0, 0)         ? '#'
                   : p == qRgb(255, 255, 255) ? '.'
                   : p == qRgb(255, 0, 0)     ? 'r'
                   : p == qRgb(0, 255, 0)     ? 'g'
                   : p == qRgb(0, 0, 255)     ? 'b'
                                              : '?';
        }
        out.push_back(row);
    }
    return out;
}

// A DIB of 6 x 4 pixels at a bit count, rows from the bottom up, its
// colour table white, black, red, green, blue: the picture
//   r . . . . b      (top row)
//   . # # # # .
//   . g g g g .
//   # . . . . #      (bottom row)
struct Dib {
    explicit Dib(int bitCount) : bits(bitCount) {
        const int indexes[4][6] = {{1, 0, 0, 0, 0, 1}, // bottom row first
                                   {0, 3, 3, 3, 3, 0},
                                   {0, 1, 1, 1, 1, 0},
                                   {2, 0, 0, 0, 0, 4}};
        const QRgb colours[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0),
                                qRgb(0, 255, 0), qRgb(0, 0, 255)};
        stride = (6 * bitCount + 31) / 32 * 4;
        rows.assign(static_cast<std::size_t>(stride) * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                uint8_t *row = &rows[static_cast<std::size_t>(y * stride)];
                const int i = indexes[y][x];
                switch (bitCount) {
                case 1: // white and black only: a 1-bit table of two
                    if (i == 1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<uint8_t>(x % 2 ? i : i << 4);
                    break;
                case 8:
                    row[x] = static_cast<uint8_t>(i);
                    break;
                default:
                    row[x * 3] = static_cast<uint8_t>(qBlue(colours[i]));
                    row[x * 3 + 1] = static_cast<uint8_t>(qGreen(colours[i]));
                    row[x * 3 + 2] = static_cast<uint8_t>(qRed(colours[i]));
                }
            }
        std::memset(&info, 0, sizeof info);
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = 6;
        info.header.biHeight = 4;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bitCount);
        info.header.biClrUsed = bitCount == 1 ? 2 : bitCount == 24 ? 0 : 5;
        for (int k = 0; k < 5; ++k)
            info.colours[k] =
                RGBQUAD{static_cast<BYTE>(qBlue(colours[k])), static_cast<BYTE>(qGreen(colours[k])),
                        static_cast<BYTE>(qRed(colours[k])), 0};
    }
    const BITMAPINFO *bmi() const { return reinterpret_cast<const BITMAPINFO *>(&info); }
    const uint8_t *scan(int s) const { return &rows[static_cast<std::size_t>(s * stride)]; }

    int bits, stride;
    std::vector<uint8_t> rows;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info;
};

// How a raster context reaches its image: through a painter, through one
// with strokes and bitmap rows handed to threads of their own (as a
// window's), or straight on the image's bits.
enum class Way { Painter, Alongside, Bits };
const Way kWays[] = {Way::Painter, Way::Alongside, Way::Bits};
const char *nameOf(Way way) {
    return way == Way::Painter ? "painter" : way == Way::Alongside ? "alongside" : "bits";
}

// A canvas of 8 x 6 pixels painted through a raster context.
std::vector<std::string> PaintedWith(Way way, const std::function<void(HDC)> &paint) {
    const bool withPainter = way != Way::Bits;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        std::unique_ptr<QPainter> painter;
        std::unique_ptr<PainterDc> dc;
        if (withPainter) {
            painter = std::make_unique<QPainter>(&image);
            dc = std::make_unique<PainterDc>(*painter, image.size(), PainterDc::Surface::Raster);
            if (way == Way::Alongside) dc->ruleAlongside();
        } else {
            dc = std::make_unique<PainterDc>(*win16::gdi::ImageBits::of(image, image.rect()), 96);
        }
        HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
        paint(hdc);
        DeleteDC(hdc);
    }
    return Colours(image);
}

} // namespace

TEST(DeviceIndependentBitmaps, BandsFromTheBottomUpLandWhereTheirRowsBelongAtEveryBitCount) {
    for (Way way : kWays)
        for (int bitCount : {1, 4, 8, 24}) {
            SCOPED_TRACE(testing::Message() << bitCount << " bits, " << nameOf(way));
            const Dib dib(bitCount);
            std::vector<int16_t> put;
            const auto rows = PaintedWith(way, [&](HDC hdc) {
                // The top band (scans 2 and 3) first, then the bottom one.
                put.push_back(
                    SetDIBitsToDevice(hdc, 1, 1, 6, 4, 0, 0, 2, 2, dib.scan(2), dib.bmi(), 0));
                put.push_back(
                    SetDIBitsToDevice(hdc, 1, 1, 6, 4, 0, 0, 0, 2, dib.scan(0), dib.bmi(), 0));
            });
            EXPECT_EQ(put, (std::vector<int16_t>{2, 2}));
            const std::vector<std::string> whole = {
                "........", //
                ".r....b.", //
                "..####..", //
                "..gggg..", //
                ".#....#.", //
                "........",
            };
            const std::vector<std::string> mono = {
                "........", //
                "........", //
                "..####..", //
                "........", //
                ".#....#.", //
                "........",
            };
            EXPECT_EQ(rows, bitCount == 1 ? mono : whole);
        }
}

TEST(DeviceIndependentBitmaps, OnlyTheSourceRectangleIsPutAndAScanOutsideItPutsNothing) {
    const Dib dib(8);
    struct Case {
        const char *what;
        int16_t xSrc, ySrc, cx, cy;
        UINT start, count;
        int16_t rows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the middle two rows, columns 1 to 4",
         1,
         1,
         4,
         2,
         0,
         4,
         2,
         {"........", "........", "####....", "gggg....", "........", "........"}},
        {"the bottom row only",
         0,
         0,
         6,
         1,
         0,
         4,
         1,
         {"........", "........", "#....#..", "........", "........", "........"}},
        {"a band above the rectangle",
         0,
         0,
         6,
         2,
         2,
         2,
         0,
         {"........", "........", "........", "........", "........", "........"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int16_t put = -1;
        const auto rows = PaintedWith(Way::Painter, [&](HDC hdc) {
            put = SetDIBitsToDevice(hdc, 0, 2, c.cx, c.cy, c.xSrc, c.ySrc, c.start, c.count,
                                    dib.scan(static_cast<int>(c.start)), dib.bmi(), DIB_RGB_COLORS);
        });
        EXPECT_EQ(put, c.rows);
        EXPECT_EQ(rows, c.expected);
    }
}

// What is drawn after a bitmap's rows lies over them, whichever thread
// writes them.
TEST(DeviceIndependentBitmaps, AStrokeDrawnAfterTheRowsLiesOverThem) {
    for (Way way : kWays) {
        SCOPED_TRACE(nameOf(way));
        const Dib dib(8);
        const auto rows = PaintedWith(way, [&](HDC hdc) {
            SetDIBitsToDevice(hdc, 1, 1, 6, 4, 0, 0, 0, 4, dib.scan(0), dib.bmi(), DIB_RGB_COLORS);
            MoveTo(hdc, 0, 3);
            LineTo(hdc, 8, 3);
        });
        EXPECT_EQ(rows[3], "########");
        EXPECT_EQ(rows[2], "..####..");
    }
}

TEST(Brushes, PatBltFillsWithTheSelectedBrushAndALineItCoversIsDrawnAgain) {
    for (Way way : kWays) {
        SCOPED_TRACE(nameOf(way));
        const auto rows = PaintedWith(way, [](HDC hdc) {
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            MoveTo(hdc, 0, 1);
            LineTo(hdc, 8, 1);
            HGDIOBJ old = SelectObject(hdc, red);
            PatBlt(hdc, 2, 0, 3, 3, PATCOPY);
            // A negative width reaches left from the point.
            PatBlt(hdc, 8, 4, -2, 1, PATCOPY);
            SelectObject(hdc, GetStockObject(NULL_BRUSH));
            PatBlt(hdc, 0, 0, 8, 6, PATCOPY); // the null brush fills nothing
            SelectObject(hdc, old);
            DeleteObject(red);
            MoveTo(hdc, 0, 1);
            LineTo(hdc, 4, 1);
        });
        EXPECT_EQ(rows, (std::vector<std::string>{"..rrr...", "####r###", "..rrr...", "........",
                                                  "......rr", "........"}));
    }
}

TEST(Brushes, TheTraceNamesTheFillsAndTheBitmapsRows) {
    std::string trace;
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<win16::gdi::TraceDc>(trace, 8, 6));
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(hdc, grey);
    PatBlt(hdc, 1, 2, 3, 4, PATCOPY);
    const Dib dib(4);
    SetDIBitsToDevice(hdc, 2, 1, 6, 4, 0, 0, 1, 2, dib.scan(1), dib.bmi(), DIB_RGB_COLORS);
    DeleteDC(hdc);
    DeleteObject(grey);
    EXPECT_EQ(trace, "SelectObject brush\nPatBlt 1 2 4 6\nSetDIBitsToDevice 2 2 6 2\n");
}
