// The renderer's PNG files: what a PNG reader makes of them is the image
// they were made from, pixel for pixel, with its colours and resolution.
#include "tools/rulivane-render/picture/png_bytes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <random>
#include <string>

using render::appendPng;

namespace {

QImage RandomIndexed(QImage::Format format, int w, int h, QList<QRgb> table, unsigned seed) {
    QImage image(w, h, format);
    image.setColorTable(table);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, static_cast<uint>(random() % static_cast<unsigned>(table.size())));
    return image;
}

TEST(PngBytes, ReadBackAsTheImageWithItsColoursAndResolution) {
    const QList<QRgb> blackOnWhite{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    const QList<QRgb> blackFirst{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const QList<QRgb> three{qRgb(255, 255, 255), qRgb(200, 30, 10), qRgb(0, 0, 90)};
    // Graph paper: rows alike and unlike the one above; unlike resolutions.
    QImage striped(40, 30, QImage::Format_Mono);
    striped.setColorTable(blackOnWhite);
    striped.fill(0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (y % 3 == 0 || x % 5 == 0) striped.setPixel(x, y, 1);
    striped.setDotsPerMeterX(23622);
    striped.setDotsPerMeterY(11811);
    // A page's worth of rows, deflated in parts, with circles' arcs.
    QImage page(4000, 700, QImage::Format_Mono);
    page.setColorTable(blackOnWhite);
    page.fill(0);
    for (int r = 50; r < 4000; r += 50)
        for (int y = 0; y < 700; ++y) {
            const int x = static_cast<int>(std::sqrt(double(r) * r - double(y) * y + 0.5));
            if (y < r && x < 4000) page.setPixel(x, y, 1);
        }
    struct Case {
        const char *what;
        QImage image;
    };
    const Case all[] = {
        {"1 x 1", RandomIndexed(QImage::Format_Mono, 1, 1, blackOnWhite, 1)},
        {"13 x 7: rows end inside a byte",
         RandomIndexed(QImage::Format_Mono, 13, 7, blackOnWhite, 2)},
        {"black first", RandomIndexed(QImage::Format_Mono, 64, 9, blackFirst, 3)},
        {"three colours, eight bits", RandomIndexed(QImage::Format_Indexed8, 31, 17, three, 4)},
        {"graph paper", striped},
        {"a page in parts", page},
    };
    for (const Case &c : all) {
        SCOPED_TRACE(c.what);
        std::string png = "kept";
        ASSERT_TRUE(appendPng(c.image, png));
        ASSERT_EQ(png.substr(0, 4), "kept");
        QImage read;
        ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar *>(png.data()) + 4,
                                      static_cast<int>(png.size() - 4), "PNG"));
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
                  c.image.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(read.colorTable(), c.image.colorTable());
        EXPECT_EQ(read.dotsPerMeterX(), c.image.dotsPerMeterX());
        EXPECT_EQ(read.dotsPerMeterY(), c.image.dotsPerMeterY());
    }
}

TEST(PngBytes, OtherFormatsAreRefusedAndNothingIsWritten) {
    std::string png = "kept";
    QImage colour(8, 8, QImage::Format_RGB32);
    colour.fill(Qt::white);
    EXPECT_FALSE(appendPng(colour, png));
    EXPECT_FALSE(appendPng(QImage(), png));
    EXPECT_EQ(png, "kept");
}

} // namespace
