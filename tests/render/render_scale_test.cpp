// rulivane-render's paper to scale, measured on its output: PDF pages
// rasterised at 1200 dpi by poppler, PNG images as written.
#include "support/scratch_dir.h"
#include "tests/paper/run_command.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const double kDpi = 1200;

std::string run(const std::string &command) {
    return runCommand(command);
}

bool haveTool(const char *name) {
    return run(std::string("command -v ") + name).find("(failed)") == std::string::npos;
}

// Writes `file` from the render options; fails the test on a refusal.
void render(const std::string &args, const std::string &file) {
    const std::string out =
        run(std::string(RULIVANE_BINARY_DIR) + "/rulivane-render " + args + " -o " + file);
    ASSERT_EQ(out, "") << args;
}

// A band `band` mm wide through the middle of a page of w x h mm, across
// the page (rows) or down it (columns), rasterised at kDpi.
QImage band(const ScratchDir &dir, const std::string &pdf, double w, double h, bool across,
            double bandMm = 2) {
    auto px = [](double mm) { return static_cast<long>(std::lround(mm / 25.4 * kDpi)); };
    const std::string crop = across
                                 ? " -x 0 -y " + std::to_string(px(h / 2 - bandMm / 2)) + " -W " +
                                       std::to_string(px(w)) + " -H " + std::to_string(px(bandMm))
                                 : " -x " + std::to_string(px(w / 2 - bandMm / 2)) + " -y 0 -W " +
                                       std::to_string(px(bandMm)) + " -H " + std::to_string(px(h));
    const std::string out =
        run("pdftoppm -png -singlefile -r 1200" + crop + " " + pdf + " " + (dir / "band"));
    EXPECT_EQ(out, "");
    return QImage(QString::fromStdString(dir / "band.png")).convertToFormat(QImage::Format_RGB32);
}

struct Line {
    double centre, width; // mm from the band's start, mm
    QRgb color;           // where it is darkest
};

// The lines that cross a band from side to side: runs of ink in the median
// over the band's breadth, so that lines along the band do not count.
std::vector<Line> lines(const QImage &image, bool across, double dpi = kDpi) {
    const int length = across ? image.width() : image.height();
    const int breadth = across ? image.height() : image.width();
    auto pixel = [&](int along, int side) {
        return across ? image.pixel(along, side) : image.pixel(side, along);
    };
    std::vector<Line> out;
    double sum = 0, weighted = 0, darkest = 0;
    QRgb color = 0;
    std::vector<double> ink(breadth);
    for (int a = 0; a <= length; ++a) {
        double median = 0;
        if (a < length) {
            for (int s = 0; s < breadth; ++s)
                ink[s] = (255 - qGray(pixel(a, s))) / 255.0;
            std::nth_element(ink.begin(), ink.begin() + breadth / 2, ink.end());
            median = ink[breadth / 2];
        }
        if (median > 0.02) {
            sum += median;
            weighted += median * (a + 0.5);
            if (median > darkest) {
                // The colour most of the band's breadth shows there: lines
                // along the band may cross it.
                darkest = median;
                std::map<QRgb, int> seen;
                for (int s = 0; s < breadth; ++s)
                    ++seen[pixel(a, s)];
                color = std::max_element(seen.begin(), seen.end(), [](auto &x, auto &y) {
                            return x.second < y.second;
                        })->first;
            }
        } else if (sum > 0) {
            // The ink across the line in widths of its full colour.
            out.push_back({weighted / sum / dpi * 25.4, sum / darkest / dpi * 25.4, color});
            sum = weighted = darkest = 0;
        }
    }
    return out;
}

std::string describe(const std::vector<Line> &found) {
    std::string text;
    for (const Line &l : found) {
        char item[48];
        std::snprintf(item, sizeof item, " %.3f(%.3f)", l.centre, l.width);
        text += item;
    }
    return text;
}

// The lines drawn wider than the narrowest by half again: the major ones.
std::vector<std::size_t> wide(const std::vector<Line> &found) {
    double narrowest = 1e9;
    for (const Line &l : found)
        narrowest = std::min(narrowest, l.width);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i].width > 1.5 * narrowest) out.push_back(i);
    return out;
}

class PaperToScale : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTool("pdftoppm") || !haveTool("pdftotext"))
            GTEST_SKIP() << "poppler's tools are not installed";
    }
    ScratchDir dir;
};

TEST_F(PaperToScale, CellsHaveTheirLengthOnBothAxesAndTheGridIsCentred) {
    struct Case {
        const char *args;
        double width, height, cell;
    } cases[] = {
        {"--paper A4 --cell 5mm", 210, 297, 5},
        {"--paper Letter --cell 0.25in", 215.9, 279.4, 6.35},
        {"--paper A5 --landscape --cell 1cm --margin 15mm", 210, 148, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const std::string pdf = dir / "cells.pdf";
        render(c.args, pdf);
        for (bool across : {true, false}) {
            SCOPED_TRACE(across ? "vertical lines" : "horizontal lines");
            const auto found = lines(band(dir, pdf, c.width, c.height, across), across);
            ASSERT_GE(found.size(), 11u) << describe(found);
            for (std::size_t i = 1; i < found.size(); ++i)
                EXPECT_NEAR(found[i].centre - found[i - 1].centre, c.cell, 0.03)
                    << "after line " << i - 1 << ":" << describe(found);
            // A major line every 10 cells, from the first to the last.
            const auto majors = wide(found);
            ASSERT_GE(majors.size(), 2u) << describe(found);
            for (std::size_t k = 0; k < majors.size(); ++k)
                EXPECT_EQ(majors[k], 10 * k) << describe(found);
            EXPECT_EQ(majors.back(), found.size() - 1);
            const double page = across ? c.width : c.height;
            EXPECT_NEAR((found.front().centre + found.back().centre) / 2, page / 2, 0.05);
            // As many major divisions as fit inside the margins (10 mm,
            // or as given).
            const double margin = c.cell == 10 ? 15 : 10;
            const double span = found.back().centre - found.front().centre;
            EXPECT_LE(span, page - 2 * margin);
            EXPECT_GT(span + 10 * c.cell, page - 2 * margin);
        }
    }
}

TEST_F(PaperToScale, PolarCirclesAreACellApart) {
    // Down a band through the centre only the circles cross it away from
    // the centre (the radial at 90 degrees runs along it); the others come
    // near it only close to the centre.
    const std::string pdf = dir / "polar.pdf";
    render("--paper A4 --set TYPE.LINLOG=0 --cell 5mm", pdf);
    std::vector<Line> rings;
    for (const Line &l : lines(band(dir, pdf, 210, 297, false, 0.5), false))
        if (l.centre < 297.0 / 2 - 29) rings.push_back(l);
    // 95 mm of radius holds 3 major divisions of 5 cells: the circles of
    // 75 mm down to 30 mm, the majors at 75 and 50 mm.
    ASSERT_EQ(rings.size(), 10u) << describe(rings);
    for (std::size_t i = 1; i < rings.size(); ++i)
        EXPECT_NEAR(rings[i].centre - rings[i - 1].centre, 5, 0.03) << describe(rings);
    EXPECT_NEAR(rings.front().centre, 297.0 / 2 - 75, 0.03);
    EXPECT_EQ(wide(rings), (std::vector<std::size_t>{0, 5})) << describe(rings);
}

TEST_F(PaperToScale, CyclesHaveTheirLengthAndTheirLinesAreLogarithmic) {
    const std::string pdf = dir / "semilog.pdf";
    render("--paper A4 --landscape --set LINLOG.XLIN=0 --cycle 90mm", pdf);
    const auto found = lines(band(dir, pdf, 297, 210, true), true);
    // Three cycles of ten lines each fit 277 mm, and the closing line.
    ASSERT_EQ(found.size(), 28u) << describe(found);
    const auto majors = wide(found);
    EXPECT_EQ(majors, (std::vector<std::size_t>{0, 9, 18, 27})) << describe(found);
    for (std::size_t k = 1; k < majors.size(); ++k)
        EXPECT_NEAR(found[majors[k]].centre - found[majors[k - 1]].centre, 90, 0.03);
    for (int v = 2; v <= 9; ++v)
        EXPECT_NEAR(found[v - 1].centre - found[0].centre, 90 * std::log10(v), 0.03) << v;

    // Polar paper's logarithmic circles: the radius of the outermost a
    // whole number of decades (the radial at 0 degrees runs along the band:
    // it does not count).
    render("--paper A4 --set TYPE.LINLOG=0 --set POLAR.MLIN=0 --cycle 40mm", pdf);
    const auto rings = lines(band(dir, pdf, 210, 297, false, 0.5), false);
    ASSERT_GE(rings.size(), 2u);
    EXPECT_NEAR(rings.back().centre - rings.front().centre, 2 * 2 * 40, 0.03) << describe(rings);
}

TEST_F(PaperToScale, LineWidthsAndColoursAreThoseAsked) {
    const std::string pdf = dir / "styled.pdf";
    struct Case {
        const char *args;
        double minor, major;
        QRgb minorColor, majorColor;
    } cases[] = {
        {"--line-width 0.1mm,0.5mm", 0.1, 0.5, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {"--line-width 0.2mm --color '#1f5fbf'", 0.2, 0.4, qRgb(0x1f, 0x5f, 0xbf),
         qRgb(0x1f, 0x5f, 0xbf)},
        {"--color lightblue --major-color red", 0.1, 0.2, qRgb(0xad, 0xd8, 0xe6), qRgb(255, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        render(std::string("--paper A4 --cell 5mm ") + c.args, pdf);
        const auto found = lines(band(dir, pdf, 210, 297, true), true);
        ASSERT_GE(found.size(), 21u);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const bool major = i % 10 == 0;
            EXPECT_NEAR(found[i].width, major ? c.major : c.minor, 0.03) << i << describe(found);
            const QRgb want = major ? c.majorColor : c.minorColor, got = found[i].color;
            EXPECT_TRUE(std::abs(qRed(got) - qRed(want)) <= 8 &&
                        std::abs(qGreen(got) - qGreen(want)) <= 8 &&
                        std::abs(qBlue(got) - qBlue(want)) <= 8)
                << "line " << i << " is #" << std::hex << (got & 0xFFFFFF);
        }
    }
}

TEST_F(PaperToScale, PngLinesFallOnWholePixels) {
    // 254 dpi: ten pixels a millimetre, so 5 mm cells are exactly 50 pixels;
    // 0.1 and 0.5 mm pens one and five pixels; two colours need a palette.
    const std::string png = dir / "cells.png";
    render("--paper A4 --dpi 254 --cell 5mm --line-width 0.1mm,0.5mm --color navy "
           "--major-color '#ff8000'",
           png);
    const QImage image = QImage(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 3);
    const QImage strip = image.copy(0, image.height() / 2 - 10, image.width(), 20)
                             .convertToFormat(QImage::Format_RGB32);
    const auto found = lines(strip, true, 254);
    ASSERT_EQ(found.size(), 31u) << describe(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i) {
            EXPECT_NEAR(found[i].centre - found[i - 1].centre, 5, 0.001) << i;
        }
        EXPECT_NEAR(found[i].width, i % 10 ? 0.1 : 0.5, 0.001) << i;
        EXPECT_EQ(found[i].color & 0xFFFFFF, i % 10 ? 0x000080u : 0xff8000u) << i;
    }
}

TEST_F(PaperToScale, LabelsAreTextInAStandardFont) {
    const std::string pdf = dir / "labels.pdf", svg = dir / "labels.svg";
    const std::string args = "--paper A4 --landscape --set LINLOG.XLIN=0 --cycle 90mm --labels";
    render(args, pdf);
    render(args, svg);
    // The bottom row: each cycle's 1 to 9 and the closing 1; the linear
    // axis's major lines counted from 0 beside it, one a row.
    const std::string text = run("pdftotext -layout " + pdf + " -");
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row;
        for (std::size_t i = at; i < end; ++i)
            if (text[i] != ' ' && text[i] != '\f') row += text[i];
        if (!row.empty()) rows.push_back(row);
        at = end + 1;
    }
    ASSERT_FALSE(rows.empty()) << text;
    EXPECT_EQ(rows.back(), "1234567891234567891234567891") << text;
    rows.pop_back();
    EXPECT_EQ(rows, (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_NE(run("pdffonts " + pdf).find("Helvetica"), std::string::npos);
    EXPECT_NE(run("pdffonts " + pdf).find(" no "), std::string::npos) << "embedded";
    const auto bytes = readBytes(svg);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find(">9</text>"), std::string::npos);
    EXPECT_NE(bytes->find("sans-serif"), std::string::npos);
}

TEST_F(PaperToScale, LabelsInAPictureLeaveItsRulingAsItWas) {
    // With room enough for them, the labels go beside the grid and change
    // no pixel of it; polar paper's numbers on the paper clear its lines.
    for (const std::string paper :
         {"--set LINLOG.XLIN=0 --margin 15mm", "--color navy "
                                               "--major-color red --margin 12mm"}) {
        SCOPED_TRACE(paper);
        const std::string plain = dir / "plain.png", labelled = dir / "labelled.png";
        render("--paper A5 --dpi 150 " + paper, plain);
        render("--paper A5 --dpi 150 --labels " + paper, labelled);
        const QImage a =
            QImage(QString::fromStdString(plain)).convertToFormat(QImage::Format_RGB32);
        const QImage b =
            QImage(QString::fromStdString(labelled)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(a.size(), b.size());
        int left = a.width(), right = -1, top = a.height(), bottom = -1;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != qRgb(255, 255, 255)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_LT(left, right);
        long inside = 0, beside = 0, below = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y)) continue;
                if (x >= left && x <= right && y >= top && y <= bottom) ++inside;
                beside += x < left;
                below += y > bottom;
                if (x < left || y > bottom) {
                    // A label takes the major lines' colour.
                    EXPECT_EQ(b.pixel(x, y), paper.find("red") != std::string::npos
                                                 ? qRgb(255, 0, 0)
                                                 : qRgb(0, 0, 0));
                }
            }
        EXPECT_EQ(inside, 0);
        EXPECT_GT(beside, 20);
        EXPECT_GT(below, 20);
    }
}

} // namespace
