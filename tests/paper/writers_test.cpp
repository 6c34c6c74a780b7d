// The writers on their own: the listing's text, circles as Bezier curves,
// the PDF's pages and text, the SVG's units, the PNG's palette and depth.
#include "paper/write/bezier.h"
#include "paper/write/listing.h"
#include "paper/write/number.h"
#include "paper/write/pdf.h"
#include "paper/write/png.h"
#include "paper/write/svg.h"

#include "tests/paper/run_command.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

namespace {

// Five shapes on a 100 by 50 sheet, one of each kind, drawn with three pens (the default, a wide
// major one and a dashed one), so each writer sees every shape. The line ends at 99.99999 to test
// rounding, and the text holds brackets and a percent sign.
paper::Sheet everyShape() {
    paper::Sheet sheet{100, 50, {}, {}};
    paper::Pen minor, major, dashed;
    major.level = paper::Level::Major, major.width = 0.25;
    dashed.dash = {1, 0.5};
    sheet.add(paper::Line{{1, 2.5}, {99.99999, 2.5}}, minor);
    sheet.add(paper::Circle{{50, 25}, 12.345678}, major);
    sheet.add(paper::Arc{{50, 25}, 5, 90, -45}, dashed);
    sheet.add(paper::Dot{{3, 4}, 0.5}, minor);
    sheet.add(paper::Text{{50, 45}, 3.5, "Smith (x) 50%"}, major);
    return sheet;
}

// number rounds to four decimals and drops trailing zeros. -0.00001 rounds to zero and must print
// with no minus sign. 0.1 + 0.2 is 0.30000000000000004 in binary floating point and must print as
// 0.3. 841.000049 rounds to 841.0000 and loses its point.
TEST(Numbers, AtMostFourDecimalsWithoutTrailingZeros) {
    const std::pair<double, const char *> cases[] = {{0, "0"},
                                                     {2, "2"},
                                                     {-3.25, "-3.25"},
                                                     {1.23456, "1.2346"},
                                                     {-0.00001, "0"},
                                                     {0.1 + 0.2, "0.3"},
                                                     {841.000049, "841"},
                                                     {1e6 + 0.5, "1000000.5"},
                                                     {-12.30009, "-12.3001"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(paper::number(value), text) << value;
}

TEST(Listing, OneLineAShapeInTheContractsFormat) {
    paper::Sheet second{20, 30, {}, {}};
    second.add(paper::Line{{0, 0}, {20, 30}}, paper::Pen{});
    // Each sheet opens with a page line of its width and height, then one line per shape in the
    // order added. 99.99999 prints as 100, and the default pen shows as width 0.1 and minor. The
    // dash pattern follows the level, a dot has a level but no width, and text has neither.
    EXPECT_EQ(paper::listing({everyShape(), second}), "page 100 50\n"
                                                      "line 1 2.5 100 2.5 0.1 minor\n"
                                                      "circle 50 25 12.3457 0.25 major\n"
                                                      "arc 50 25 5 90 -45 0.1 minor dash 1 0.5\n"
                                                      "dot 3 4 0.5 minor\n"
                                                      "text 50 45 3.5 Smith (x) 50%\n"
                                                      "page 20 30\n"
                                                      "line 0 0 20 30 0.1 minor\n");
}

TEST(Bezier, CurvesStayWithinAThousandthOfAMillimetreOfTheCircle) {
    // Radii from a twentieth of a millimetre to 1.2 m, each drawn as a whole circle, as an arc of
    // positive sweep and as one of negative sweep.
    for (double radius : {0.05, 1.0, 40.0, 420.0, 1200.0})
        for (auto [start, sweep] : {std::pair{0.0, 360.0}, {30.0, 200.0}, {300.0, -120.0}}) {
            paper::Point first;
            const auto curves = paper::arcCurves({7, 11}, radius, start, sweep, first);
            const double pi = 3.14159265358979323846;
            // The writer's y axis points down, so the point at angle a lies at the centre's y
            // minus r sin a. For start 90 and radius 1 the first point is (7, 10).
            EXPECT_NEAR(first.x, 7 + radius * std::cos(start * pi / 180), 1e-9);
            EXPECT_NEAR(first.y, 11 - radius * std::sin(start * pi / 180), 1e-9);
            const double end = (start + sweep) * pi / 180;
            EXPECT_NEAR(curves.back().end.x, 7 + radius * std::cos(end), 1e-9);
            EXPECT_NEAR(curves.back().end.y, 11 - radius * std::sin(end), 1e-9);
            double worst = 0;
            paper::Point p0 = first;
            // Each cubic starts where the previous one ended, beginning at first. 65 samples per
            // curve, t from 0 to 1 in steps of 1/64, go through the Bernstein form, and each
            // sample's distance from the centre is compared with the radius.
            for (const paper::Cubic &c : curves) {
                for (int i = 0; i <= 64; ++i) {
                    const double t = i / 64.0, u = 1 - t;
                    const double x = u * u * u * p0.x + 3 * u * u * t * c.c1.x +
                                     3 * u * t * t * c.c2.x + t * t * t * c.end.x;
                    const double y = u * u * u * p0.y + 3 * u * u * t * c.c1.y +
                                     3 * u * t * t * c.c2.y + t * t * t * c.end.y;
                    worst = std::max(worst, std::fabs(std::hypot(x - 7, y - 11) - radius));
                }
                p0 = c.end;
            }
            EXPECT_LT(worst, 0.001) << "radius " << radius << " sweep " << sweep;
        }
}

TEST(Pdf, PagesShareTheirDrawingAndTextCanBeFoundAndCopied) {
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/sheet.pdf";
    const paper::Sheet sheet = everyShape();
    std::ofstream(file, std::ios::binary) << paper::pdf({sheet, sheet, sheet});
    const std::string info = runCommand("pdfinfo " + file);
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // The sheet is 100 by 50 mm. At 72 points to the inch that is 100 / 25.4 × 72 = 283.465 by
    // 141.732 points.
    EXPECT_NE(info.find("Page size:       283.465 x 141.732 pts"), std::string::npos) << info;
    // Any syntax complaint from poppler shows up in this output, so the word must not appear.
    EXPECT_EQ(info.find("Syntax"), std::string::npos) << info;
    EXPECT_NE(runCommand("pdftotext " + file + " -").find("Smith (x) 50%"), std::string::npos);
    // Every /Contents reference's object number goes into a set. Three identical pages must leave
    // a single number there.
    const std::string pdf = paper::pdf({sheet, sheet, sheet});
    std::set<std::string> contents;
    const std::regex reference("/Contents ([0-9]+) 0 R");
    for (auto m = std::sregex_iterator(pdf.begin(), pdf.end(), reference);
         m != std::sregex_iterator(); ++m)
        contents.insert((*m)[1]);
    EXPECT_EQ(contents.size(), 1u) << "identical pages draw from one stream";
}

TEST(Svg, IsInMillimetresWithTextAsText) {
    const std::string svg = paper::svg(everyShape());
    // The SVG is parsed by Qt's XML reader, so malformed output sets hasError and fails the test.
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    int paths = 0, circles = 0, texts = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"svg") {
            EXPECT_EQ(xml.attributes().value("width"), u"100mm");
            EXPECT_EQ(xml.attributes().value("height"), u"50mm");
            EXPECT_EQ(xml.attributes().value("viewBox"), u"0 0 100 50");
        }
        // A comparison is a bool that adds as 0 or 1, so each start element is counted by its
        // name.
        paths += xml.name() == u"path";
        circles += xml.name() == u"circle";
        if (xml.name() == u"text") {
            ++texts;
            EXPECT_EQ(xml.readElementText(), u"Smith (x) 50%");
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(paths, 3);   // the line, the circle, the arc
    EXPECT_EQ(circles, 1); // the dot
    EXPECT_EQ(texts, 1);
}

// With the white paper added, the palette holds n + 1 colours. One line colour gives 2 entries,
// which fit in 1 bit; two give 3, which need 2 bits; four give 5, which 2 bits cannot hold, so 4
// bits are used.
TEST(Png, HoldsJustItsColoursInAsFewBitsAsTheyNeed) {
    struct Case {
        std::vector<paper::Rgb> colors;
        int depth;
    } cases[] = {{{{0, 0, 0}}, 1},
                 {{{10, 20, 200}}, 1},
                 {{{0, 0, 0}, {200, 0, 0}}, 2},
                 {{{0, 0, 0}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}}, 4}};
    for (const Case &c : cases) {
        // 25.4 by 12.7 mm at 100 dpi is exactly 100 by 50 pixels.
        paper::Sheet sheet{25.4, 12.7, {}, {}};
        double y = 1;
        for (const paper::Rgb &color : c.colors) {
            paper::Pen pen;
            pen.color = color;
            pen.width = 0.5;
            sheet.add(paper::Line{{1, y}, {20, y}}, pen);
            y += 2;
        }
        const std::string png = paper::png(sheet, 100);
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar *>(png.data()),
                                       static_cast<int>(png.size())));
        EXPECT_EQ(image.size(), QSize(100, 50));
        EXPECT_EQ(image.depth(), c.depth == 1 ? 1 : 8); // Qt reads 2 and 4 bits as 8
        // A PNG's bit depth is byte 24. It follows the 8-byte signature, then the IHDR chunk's
        // 4-byte length, 4-byte type, 4-byte width and 4-byte height.
        EXPECT_EQ(static_cast<unsigned char>(png[24]), c.depth) << "the PNG header's bit depth";
        // The palette holds one entry per line colour plus one for the white paper, and nothing
        // more.
        EXPECT_EQ(image.colorCount(), 1 + static_cast<int>(c.colors.size()));
        EXPECT_NEAR(image.dotsPerMeterX(), 100 / 0.0254, 1);
        // Each line in its colour where it runs: a row y mm down.
        y = 1;
        for (const paper::Rgb &color : c.colors) {
            // A line y mm down lies on row y / 25.4 × 100, truncated: 1 mm gives row 3 and 3 mm
            // gives row 11. The 0.5 mm pen, about 2 pixels, covers that row.
            const QRgb pixel = image.pixel(50, static_cast<int>(y / 25.4 * 100));
            EXPECT_EQ(pixel, qRgb(color.r, color.g, color.b));
            y += 2;
        }
        // The bottom-right pixel is beyond every line, so it must still be the white paper.
        EXPECT_EQ(image.pixel(99, 49), qRgb(255, 255, 255));
    }
}

TEST(Png, ThinLinesAndTinyDotsStillShowAndWideOnesKeepTheirWidth) {
    // 50.8 by 25.4 mm at 100 dpi is 200 by 100 pixels, 0.254 mm per pixel.
    paper::Sheet sheet{50.8, 25.4, {}, {}};
    paper::Pen hair, wide;
    hair.width = 0.01;
    wide.width = 1.27;                                   // 5 pixels at 100 dpi
    sheet.add(paper::Line{{2, 2.54}, {48, 2.54}}, hair); // between two rows' centres
    sheet.add(paper::Line{{2, 3}, {30, 20}}, hair);
    sheet.add(paper::Line{{40.64, 5}, {40.64, 20}}, wide);
    sheet.add(paper::Dot{{45.72, 22.86}, 0.001}, hair);
    const std::string png = paper::png(sheet, 100);
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar *>(png.data()),
                                   static_cast<int>(png.size())));
    // Dark means a grey level below 128, halfway between black and white.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // The horizontal hair: one row in every column it spans.
    for (int x = 10; x < 180; ++x)
        EXPECT_EQ(dark(x, 9) + dark(x, 10), 1) << x;
    // The slanted hair: a pixel in every row and every column it crosses.
    for (int y = 14; y < 76; ++y) {
        // The slanted hair runs from (2, 3) mm to (30, 20) mm, which is pixels (7.9, 11.8) to
        // (118, 78.7). Rows 14 to 75 lie wholly inside that span, and every column it reaches is
        // below 130.
        int n = 0;
        for (int x = 0; x < 130; ++x)
            n += dark(x, y);
        EXPECT_GE(n, 1) << "row " << y;
    }
    // The wide line: 5 pixels across, about x = 160.
    int across = 0;
    // The wide line sits at 40.64 mm, which is pixel 160, and 1.27 mm is 5 pixels. Row 50 is 12.7
    // mm down, inside the line's run from 5 to 20 mm.
    for (int x = 150; x < 170; ++x)
        across += dark(x, 50);
    EXPECT_EQ(across, 5);
    // The dot's centre, (45.72, 22.86) mm, is the pixel corner (180, 90). A 0.001 mm radius covers
    // no pixel centre, so any of the four pixels meeting at that corner may be the one shown.
    EXPECT_TRUE(dark(180, 90) || dark(179, 89) || dark(180, 89) || dark(179, 90));
}

} // namespace
