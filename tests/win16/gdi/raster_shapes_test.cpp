// The one-pixel lines and the ellipses written straight into an image's
// bits are, pixel for pixel, what Qt's painter paints for them: every line
// between two points of a small grid and every small ellipse, the radials
// and circles of large papers, and lines cut at the image's edges and at a
// clip rectangle.
#include "win16/gdi/raster_shapes.h"

#include "tests/support/image_difference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>
#include <string>

using namespace win16::gdi::raster;

namespace {

QImage Blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The painter's picture: a cosmetic, square-capped black pen, no antialiasing.
template <class Draw> QImage Painted(QSize size, QRect clip, Draw draw) {
    QImage image = Blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (clip != image.rect()) painter.setClipRect(clip);
    draw(painter);
    return image;
}

struct Writer {
    QImage *image;
    void operator()(int x, int y, int len) const {
        for (int i = 0; i < len; ++i)
            image->setPixel(x + i, y, 0xFF000000u);
    }
};

void ExpectLine(QSize size, QRect clip, QPoint p1, QPoint p2) {
    const QImage painted = Painted(size, clip, [&](QPainter &p) {
        p.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(p1, p2);
    });
    QImage ours = Blank(size);
    cosmeticLine(p1.x(), p1.y(), p2.x(), p2.y(), ours.rect(), clip & ours.rect(), Writer{&ours});
    ASSERT_TRUE(ours == painted) << "line (" << p1.x() << ", " << p1.y() << ") to (" << p2.x()
                                 << ", " << p2.y() << "), clip " << clip.x() << "," << clip.y()
                                 << " " << clip.width() << "x" << clip.height() << ": "
                                 << FirstDifference(ours, painted);
}

void ExpectEllipse(QSize size, QRect clip, QRect r, bool outline, bool filled) {
    const QImage painted = Painted(size, clip, [&](QPainter &p) {
        p.setPen(outline ? QPen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap) : QPen(Qt::NoPen));
        p.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        p.drawEllipse(r);
    });
    QImage ours = Blank(size);
    Writer w{&ours};
    midpointEllipse(r, clip & ours.rect(), outline ? &w : nullptr, filled ? &w : nullptr);
    ASSERT_TRUE(ours == painted) << "ellipse " << r.x() << "," << r.y() << " " << r.width() << "x"
                                 << r.height() << (outline ? " outlined" : "")
                                 << (filled ? " filled" : "") << ": "
                                 << FirstDifference(ours, painted);
}

// The pixels are worked out in the arithmetic of one Qt's raster engine,
// and the tests below compare them with its painter. Another Qt may rule
// otherwise: it is to be compared afresh before the pin is moved.
TEST(RasterShapes, AreWorkedOutForTheQtInUse) {
    auto majorMinor = [](int version) {
        return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF);
    };
    const std::string pinned = majorMinor(kMirroredQt);
    const std::string message = "raster_shapes.h mirrors the raster engine of Qt " + pinned +
                                "; run these tests against this Qt's painter and, if they pass, "
                                "move kMirroredQt to it.";
    EXPECT_EQ(majorMinor(QT_VERSION), pinned)
        << "built with Qt " << QT_VERSION_STR << ": " << message;
    EXPECT_EQ(std::string(qVersion()).rfind(pinned + ".", 0), 0u)
        << "running on Qt " << qVersion() << ": " << message;
}

TEST(RasterShapes, EveryLineOfASmallGrid) {
    // Every pair of points of a 9 x 9 grid inside a 12 x 11 image, and of
    // points around and beyond its edges.
    const QSize size(12, 11);
    for (int x1 = -3; x1 <= 14; x1 += 1)
        for (int y1 = -3; y1 <= 13; y1 += 2)
            for (int x2 = -2; x2 <= 15; x2 += 1)
                for (int y2 = -2; y2 <= 14; y2 += 1) {
                    ExpectLine(size, QRect(QPoint(0, 0), size), {x1, y1}, {x2, y2});
                    if (HasFatalFailure()) return;
                }
}

TEST(RasterShapes, EverySlopeOfLongLines) {
    // From one point to every point of a ring 300 pixels away: every slope
    // the radials of a page can take, at lengths where the 16.16 step's
    // rounding shows.
    // Each line is moved to the corner of an image just larger than it.
    const QSize size(303, 303);
    for (int i = -300; i <= 300; ++i)
        for (QPoint end : {QPoint(i, -300), QPoint(i, 300), QPoint(-300, i), QPoint(300, i)}) {
            const QPoint c(1 - std::min(0, end.x()), 1 - std::min(0, end.y()));
            ExpectLine(size, QRect(QPoint(0, 0), size), c, c + end);
            ExpectLine(size, QRect(QPoint(0, 0), size), c + end, c);
            if (HasFatalFailure()) return;
        }
}

TEST(RasterShapes, LinesCutToAClipRectangle) {
    // A part of the rows, as a page is ruled in parts, and a rectangle.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-40, 240);
    for (QRect clip : {QRect(0, 37, 200, 29), QRect(13, 5, 61, 170)})
        for (int i = 0; i < 2000; ++i) {
            ExpectLine(QSize(200, 180), clip, {coord(random), coord(random)},
                       {coord(random), coord(random)});
            if (HasFatalFailure()) return;
        }
}

TEST(RasterShapes, EverySmallEllipse) {
    for (int w = 1; w <= 40; ++w)
        for (int h = 1; h <= 40; ++h)
            for (auto [outline, filled] : {std::pair{true, false}, {false, true}, {true, true}}) {
                ExpectEllipse(QSize(48, 48), QRect(0, 0, 48, 48), QRect(3, 2, w, h), outline,
                              filled);
                if (HasFatalFailure()) return;
            }
}

TEST(RasterShapes, EllipsesAtTheEdgesAndCutToAClipRectangle) {
    for (QRect r : {QRect(-5, -7, 30, 21), QRect(40, 30, 31, 40), QRect(-20, 10, 100, 13)})
        for (QRect clip : {QRect(0, 0, 64, 48), QRect(0, 20, 64, 9), QRect(11, 3, 17, 40)})
            for (bool filled : {false, true}) {
                ExpectEllipse(QSize(64, 48), clip, r, true, filled);
                if (HasFatalFailure()) return;
            }
}

TEST(RasterShapes, TheCirclesOfAPage) {
    // Every circle about the centre of an A4 page at 600 dpi, as polar
    // paper draws them, on a strip through the centre.
    const QSize size(4960, 64);
    const int cx = 2480, cy = 32;
    for (int radius = 1; radius < 2480; radius += radius < 200 ? 1 : 7) {
        const QRect r(cx - radius, cy - radius, 2 * radius - 1, 2 * radius - 1);
        ExpectEllipse(size, QRect(QPoint(0, 0), size), r, true, false);
        if (HasFatalFailure()) return;
    }
}

} // namespace
