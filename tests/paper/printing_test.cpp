// What printing to scale asks of the engine: a calibration sheet whose bars
// are exactly 100 mm and 4 in long, across and down, with its words clear
// of them; and a PDF whose pages are stretched about their centres, so that
// a printer that prints short prints true.
#include "paper/kind.h"
#include "paper/write/helvetica.h"
#include "paper/write/pdf.h"
#include "tests/paper/pdf_lines.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// Builds the calibration kind's sheet at the given size from a Values made of the kind's own
// options; anything kind.build throws passes straight out, which RefusesASheetTooSmallOrTurned
// relies on.
paper::Sheet calibrationSheet(double width, double height) {
    const paper::Kind kind = paper::calibrationKind();
    const paper::Values values(kind.options);
    return kind.build(values, width, height);
}

// One paper size for the parameterised suite; `name` both labels each instance's test name and is
// what PrintTo prints.
struct SheetCase {
    const char *name;
    double width, height;
};

// gtest finds PrintTo by argument-dependent lookup, so failure messages show the size's name
// rather than the struct's raw bytes.
void PrintTo(const SheetCase &c, std::ostream *os) {
    *os << c.name;
}

class CalibrationSheet : public testing::TestWithParam<SheetCase> {};

TEST_P(CalibrationSheet, HasBarsOfTrueLengthAndWordsClearOfThem) {
    const SheetCase c = GetParam();
    const paper::Sheet sheet = calibrationSheet(c.width, c.height);
    std::vector<paper::Line> lines;
    std::vector<paper::Text> texts;
    // Only lines and texts are kept; any other geometry on the sheet takes part in neither check.
    for (const paper::Shape &s : sheet.shapes) {
        if (const auto *l = std::get_if<paper::Line>(&s.geometry)) lines.push_back(*l);
        if (const auto *t = std::get_if<paper::Text>(&s.geometry)) texts.push_back(*t);
    }
    // The bars: lines of 100 mm and 101.6 mm, one of each across and down,
    // each with a tick through both ends.
    for (double length : {100.0, 101.6})
        for (bool across : {true, false}) {
            int bars = 0;
            for (const paper::Line &bar : lines) {
                // `along` is the signed extent in the bar's direction and `aside` the extent
                // across it, so a bar drawn either way round counts; e.g. a = (20, 50), b = (120,
                // 50) across gives along 100, aside 0.
                const double along = across ? bar.b.x - bar.a.x : bar.b.y - bar.a.y;
                const double aside = across ? bar.b.y - bar.a.y : bar.b.x - bar.a.x;
                if (std::abs(aside) > 1e-9 || std::abs(std::abs(along) - length) > 1e-9) continue;
                ++bars;
                for (const paper::Point end : {bar.a, bar.b}) {
                    bool ticked = false;
                    for (const paper::Line &t : lines) {
                        // For an across bar a tick is a line at the end's x, running more than 1
                        // mm above and below it; for a down bar, a line at the end's y, more than
                        // 1 mm either side. A tick that stops at or near the end does not count.
                        const bool crosses = across ? std::abs(t.a.x - end.x) < 1e-9 &&
                                                          std::abs(t.b.x - end.x) < 1e-9 &&
                                                          std::min(t.a.y, t.b.y) < end.y - 1 &&
                                                          std::max(t.a.y, t.b.y) > end.y + 1
                                                    : std::abs(t.a.y - end.y) < 1e-9 &&
                                                          std::abs(t.b.y - end.y) < 1e-9 &&
                                                          std::min(t.a.x, t.b.x) < end.x - 1 &&
                                                          std::max(t.a.x, t.b.x) > end.x + 1;
                        ticked = ticked || crosses;
                    }
                    EXPECT_TRUE(ticked) << length << " mm bar's end " << end.x << "," << end.y;
                }
            }
            // Exactly one, so a second bar of the same length and direction fails as surely as
            // none.
            EXPECT_EQ(bars, 1) << length << " mm " << (across ? "across" : "down");
        }
    // Each text's box inside the margins (10 mm) and crossed by no line.
    ASSERT_GE(texts.size(), 8u);
    for (const paper::Text &t : texts) {
        // The box is the Helvetica advance width of the winAnsi-encoded words scaled by the text's
        // size, split evenly about the centre.
        const double halfWidth = paper::helveticaWidth(paper::winAnsi(t.text)) * t.size / 2;
        const double halfHeight = t.size / 2; // capitals and descenders
        const double left = t.centre.x - halfWidth, right = t.centre.x + halfWidth;
        const double top = t.centre.y - halfHeight, bottom = t.centre.y + halfHeight;
        EXPECT_TRUE(left >= 10 && right <= c.width - 10 && top >= 10 && bottom <= c.height - 10)
            << "'" << t.text << "' leaves the margins";
        for (const paper::Line &l : lines) {
            // Boxes apart: the line's bounding box lies wholly left of, right of, above or below
            // the text's; a slanted line whose box overlaps the words' box fails even if its ink
            // misses them.
            const bool apart = std::max(l.a.x, l.b.x) < left || std::min(l.a.x, l.b.x) > right ||
                               std::max(l.a.y, l.b.y) < top || std::min(l.a.y, l.b.y) > bottom;
            EXPECT_TRUE(apart) << "a line crosses '" << t.text << "'";
        }
    }
}

// Letter is 8.5 by 11 in; the lambda names each instance after its size, e.g.
// Sheets/CalibrationSheet.HasBarsOfTrueLengthAndWordsClearOfThem/A5.
INSTANTIATE_TEST_SUITE_P(Sheets, CalibrationSheet,
                         testing::Values(SheetCase{"A4", 210, 297},
                                         SheetCase{"Letter", 215.9, 279.4},
                                         SheetCase{"A5", 148, 210}),
                         [](const auto &info) { return std::string(info.param.name); });

// A landscape A4 must be refused with a message naming --landscape, and a 105 by 148 sheet with
// one naming the margins; building either without an error fails, and only part of the message has
// to match.
TEST(CalibrationSheet, RefusesASheetTooSmallOrTurned) {
    for (const auto &[width, height, says] : std::vector<std::tuple<double, double, std::string>>{
             {297, 210, "--landscape"}, {105, 148, "inside the margins"}}) {
        try {
            calibrationSheet(width, height);
            ADD_FAILURE() << width << " x " << height << " was taken";
        } catch (const paper::Error &e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
}

TEST(PageScale, StretchesEachPageAboutItsCentre) {
    // Lines 10 mm and 200 mm from the left, 20 mm and 280 mm from the top of
    // an A4 page: stretched by 100/99 across and 100/102 down about
    // (105, 148.5).
    paper::Sheet sheet{210, 297, {}, {}};
    paper::Pen pen;
    pen.width = 0.2;
    for (double x : {10.0, 200.0})
        sheet.add(paper::Line{{x, 5}, {x, 292}}, pen);
    for (double y : {20.0, 280.0})
        sheet.add(paper::Line{{3, y}, {207, y}}, pen);
    // Across 100/99 ≈ 1.0101 widens the page; down 100/102 ≈ 0.9804 shortens it.
    const paper::PageScale scale{100 / 99.0, 100 / 102.0};
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/scaled.pdf";
    // Two identical pages, so the stretch must be applied to each page, not only the first.
    std::ofstream(file, std::ios::binary) << paper::pdf({sheet, sheet}, scale);
    for (int page : {1, 2}) {
        // At 600 dpi a pixel is 25.4/600 ≈ 0.042 mm, so the 0.01 mm tolerance below is under a
        // quarter of a pixel.
        const int dpi = 600;
        const QImage image = pdflines::picture(file, page, dpi);
        ASSERT_FALSE(image.isNull());
        // The row 100 mm down crosses only the two lines down (the lines across land near 22.5 and
        // 277.4 mm); the column 50 mm in crosses only the two lines across (the lines down land
        // near 9.0 and 201.0 mm).
        const std::vector<double> across =
            pdflines::centres(image, true, static_cast<int>(100 / 25.4 * dpi), dpi);
        const std::vector<double> down =
            pdflines::centres(image, false, static_cast<int>(50 / 25.4 * dpi), dpi);
        ASSERT_EQ(across.size(), 2u);
        ASSERT_EQ(down.size(), 2u);
        EXPECT_NEAR(across[0], 105 - 95 * scale.across, 0.01);
        EXPECT_NEAR(across[1], 105 + 95 * scale.across, 0.01);
        EXPECT_NEAR(down[0], 148.5 - 128.5 * scale.down, 0.01);
        EXPECT_NEAR(down[1], 148.5 + 131.5 * scale.down, 0.01);
    }
}

} // namespace
