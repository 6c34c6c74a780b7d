// The rasteriser snaps strokes to the pixel grid: a line of a width is the
// same number of pixels across wherever it falls and at whatever angle it
// runs, a dot or circle of a size the same pixels wherever it falls, and a
// major line heavier than a narrower minor one at any resolution.
#include "paper/write/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// The resolutions the tests sweep; at 72 dpi a pixel is about 0.353 mm, at 600 about 0.042 mm.
const double kDpis[] = {72, 90, 96, 150, 300, 600};

// A sheet ruled whole.
class Ruled {
  public:
    // The whole sheet is ruled once, from row 0 to the last, into a buffer of stride bytes per
    // row, which dark() then reads.
    Ruled(const paper::Sheet &sheet, double dpi) : raster_(sheet, dpi) {
        bits_.resize(raster_.stride() * static_cast<std::size_t>(raster_.height()));
        raster_.rule(0, raster_.height(), bits_.data());
    }
    int width() const { return raster_.width(); }
    int height() const { return raster_.height(); }
    // Pixels outside the picture count as blank, so inkedNear and trimmed may look past the edges.
    bool dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
        const int depth = raster_.depth(), bit = x * depth;
        // Each pixel takes depth bits, packed from the high end of each byte: the pixel at x
        // starts x × depth bits into its row. With depth 1 and x = 10, that is byte 1, shifted
        // right by 8 − 1 − 2 = 5 and masked to one bit; any nonzero value is ink.
        const std::uint8_t byte = bits_[raster_.stride() * static_cast<std::size_t>(y) + bit / 8];
        return (byte >> (8 - depth - bit % 8) & ((1 << depth) - 1)) != 0;
    }
    // The inked pixels of column x (or row y, across) within `reach` of
    // pixel `at`.
    int inkedNear(int x, int y, bool down, int reach) const {
        // Counts every inked pixel in the 2 × reach + 1 window, not one unbroken run, so the
        // window must stay clear of neighbouring shapes.
        int n = 0;
        for (int k = -reach; k <= reach; ++k)
            n += down ? dark(x, y + k) : dark(x + k, y);
        return n;
    }
    // The pixels inked in the box from (x0, y0), w by h, as text.
    std::string pattern(int x0, int y0, int w, int h) const {
        // One text row per pixel row, '#' for ink and '.' for blank, each ended by '\n', so a w by
        // h box is h × (w + 1) characters.
        std::string text;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x)
                text += dark(x, y) ? '#' : '.';
            text += '\n';
        }
        return text;
    }
    // The same, trimmed to the inked pixels' bounds.
    std::string trimmed(int x0, int y0, int w, int h) const {
        // The bounds start inverted, so a box with no ink leaves right < left and yields "", which
        // every blank box shares.
        int left = x0 + w, right = x0 - 1, top = y0 + h, bottom = y0 - 1;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (dark(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // Trimming lets two shapes compare equal whatever whole-pixel offset they sit at inside
        // their boxes.
        return right < left ? "" : pattern(left, top, right - left + 1, bottom - top + 1);
    }

  private:
    paper::Raster raster_;
    std::vector<std::uint8_t> bits_;
};

// Only width and level are set; the rest of the pen keeps its defaults.
paper::Pen penOf(double width, paper::Level level = paper::Level::Minor) {
    paper::Pen pen;
    pen.width = width;
    pen.level = level;
    return pen;
}

TEST(Raster, ALineOfAWidthIsAsManyPixelsAcrossWhereverItFalls) {
    for (double dpi : kDpis)
        for (double width : {0.05, 0.1, 0.15, 0.2, 0.3, 0.35, 0.5, 1.0}) {
            SCOPED_TRACE(std::to_string(width) + " mm at " + std::to_string(dpi) + " dpi");
            const double mm = 25.4 / dpi; // a pixel
            // Ten lines each way, each a tenth of a pixel further along
            // the grid than the one before.
            paper::Sheet sheet{60, 60, {}, {}};
            std::vector<double> at;
            for (int k = 0; k < 10; ++k)
                at.push_back(5 + 5 * k + (k * 0.1 + 0.03) * mm);
            for (double v : at) {
                sheet.add(paper::Line{{2, v}, {28, v}}, penOf(width));
                // Lines down at 32 + v/2 mm (34.5 to 56.5 mm), clear of the lines across, which
                // stop at 28 mm, and meeting the grid at other phases.
                sheet.add(paper::Line{{32 + v / 2, 2}, {32 + v / 2, 28}}, penOf(width));
            }
            const Ruled ruled(sheet, dpi);
            const int reach = static_cast<int>(width / mm) + 3;
            std::set<int> across;
            for (double v : at) {
                // The column 15 mm in, halfway along the 2 to 28 mm lines and so far from their
                // ends.
                const int middle = static_cast<int>(15 / mm);
                across.insert(ruled.inkedNear(middle, static_cast<int>(v / mm), true, reach));
                across.insert(
                    ruled.inkedNear(static_cast<int>((32 + v / 2) / mm), middle, false, reach));
            }
            // One value in the set means all twenty lines came out equally thick.
            ASSERT_EQ(across.size(), 1u)
                << "widths " << *across.begin() << " to " << *across.rbegin() << " pixels";
            // The expected thickness is the width in pixels rounded, at least one: 0.3 mm at 96
            // dpi is 0.3 / 0.2646 ≈ 1.13, so 1; at 600 dpi 0.3 / 0.0423 ≈ 7.09, so 7.
            EXPECT_EQ(*across.begin(), std::max(1L, std::lround(width / mm)));
        }
}

TEST(Raster, ASlantedLineCoversOneRunOfPixelsInEachRowOrColumnItCrosses) {
    // Steeper than 45 degrees, the same run in each row; flatter, in each
    // column: as many pixels as the width takes there.
    for (double dpi : {90.0, 300.0})
        for (double width : {0.1, 0.3, 0.6})
            for (double degrees : {8.0, 30.0, 44.0, 46.0, 60.0, 81.0}) {
                SCOPED_TRACE(std::to_string(width) + " mm at " + std::to_string(dpi) + " dpi, " +
                             std::to_string(degrees) + " degrees");
                const double mm = 25.4 / dpi, turn = degrees * std::numbers::pi / 180;
                // Above 45 degrees a line is measured along rows, below it down columns; 44 and 46
                // sit either side of the switch.
                const bool steep = degrees > 45;
                paper::Sheet sheet{80, 80, {}, {}};
                // Five lines, a fifth of a pixel apart on the grid.
                for (int k = 0; k < 5; ++k) {
                    const double shift = 14 * k + k * 0.2 * mm;
                    const paper::Point a{steep ? 5 + shift : 5, steep ? 5 : 5 + shift};
                    sheet.add(
                        paper::Line{a, {a.x + 10 * std::cos(turn), a.y + 10 * std::sin(turn)}},
                        penOf(width));
                }
                const Ruled ruled(sheet, dpi);
                std::set<int> runs;
                for (int k = 0; k < 5; ++k) {
                    const double shift = 14 * k + k * 0.2 * mm;
                    // Rows (columns) along the line's middle, ends apart.
                    for (double along = 2; along <= 8; along += mm) {
                        const double x = (steep ? 5 + shift : 5) + along * std::cos(turn);
                        const double y = (steep ? 5 : 5 + shift) + along * std::sin(turn);
                        // sin(0.7) ≈ 0.644 lies below both sin 46° and cos 44° (≈ 0.719), so the
                        // window holds a whole run, which is pixels / slant long.
                        const int reach = static_cast<int>(width / mm / std::sin(0.7)) + 3;
                        runs.insert(steep ? ruled.inkedNear(static_cast<int>(x / mm),
                                                            static_cast<int>(y / mm), false, reach)
                                          : ruled.inkedNear(static_cast<int>(x / mm),
                                                            static_cast<int>(y / mm), true, reach));
                    }
                }
                ASSERT_EQ(runs.size(), 1u)
                    << "runs " << *runs.begin() << " to " << *runs.rbegin() << " pixels";
                // The run in a row is the rounded width over sin(turn) when steep, over cos(turn)
                // when flat: 0.6 mm at 300 dpi is 0.6 / 0.0847 ≈ 7.09, so 7 pixels, and at 60
                // degrees 7 / 0.866 ≈ 8.08, so 8.
                const long pixels = std::max(1L, std::lround(width / mm));
                const double slant = steep ? std::sin(turn) : std::cos(turn);
                EXPECT_EQ(*runs.begin(), std::max(1L, std::lround(pixels / slant)));
            }
}

TEST(Raster, ADotOrACircleOfASizeHasTheSamePixelsWhereverItFalls) {
    for (double dpi : kDpis) {
        const double mm = 25.4 / dpi;
        for (double diameter : {0.1, 0.3, 0.5, 0.6, 0.8, 1.2, 2.5}) {
            SCOPED_TRACE(std::to_string(diameter) + " mm dots at " + std::to_string(dpi) + " dpi");
            paper::Sheet sheet{60, 60, {}, {}};
            std::vector<paper::Point> centres;
            // 49 dots 8 mm apart, each column shifted 0.13 and each row 0.17 of a pixel further,
            // so x and y meet the grid at different phases.
            for (int i = 0; i < 7; ++i)
                for (int j = 0; j < 7; ++j)
                    centres.push_back({4 + 8 * i + i * 0.13 * mm, 4 + 8 * j + j * 0.17 * mm});
            for (paper::Point c : centres)
                sheet.add(paper::Dot{c, diameter}, penOf(0));
            const Ruled ruled(sheet, dpi);
            // The box reaches four pixels past the diameter around the centre's pixel, enough to
            // hold the whole dot; dots 8 mm apart stay out of each other's boxes, the largest, 2.5
            // mm at 600 dpi, reaching about 2.7 mm.
            const int box = static_cast<int>(diameter / mm) + 4;
            std::set<std::string> shapes;
            for (paper::Point c : centres)
                shapes.insert(ruled.trimmed(static_cast<int>(c.x / mm) - box,
                                            static_cast<int>(c.y / mm) - box, 2 * box, 2 * box));
            // One distinct picture means every dot came out pixel for pixel the same.
            ASSERT_EQ(shapes.size(), 1u) << *shapes.begin() << "\nand\n" << *shapes.rbegin();
            // Round: as wide as high, alike mirrored either way, the
            // corners of a dot four or more pixels across cut off.
            const std::string &shape = *shapes.begin();
            const int n = static_cast<int>(shape.find('\n'));
            // n, the trimmed width, is the diameter in pixels rounded, at least one: 0.5 mm at 150
            // dpi is 0.5 / 0.169 ≈ 2.95, so 3.
            EXPECT_EQ(n, std::max(1L, std::lround(diameter / mm))) << shape;
            // n rows of n + 1 characters: as high as wide.
            EXPECT_EQ(static_cast<int>(shape.size()), n * (n + 1)) << shape;
            std::string mirrored;
            // Rows reversed, for the top-to-bottom mirror.
            for (int y = n - 1; y >= 0; --y)
                mirrored += shape.substr(static_cast<std::size_t>(y * (n + 1)),
                                         static_cast<std::size_t>(n + 1));
            EXPECT_EQ(mirrored, shape);
            // Symmetric about the diagonal; together with the top-to-bottom mirror this also makes
            // it symmetric left to right.
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    EXPECT_EQ(shape[static_cast<std::size_t>(y * (n + 1) + x)],
                              shape[static_cast<std::size_t>(x * (n + 1) + y)])
                        << shape;
            // Only for dots four or more pixels across; smaller ones may be full squares.
            if (n >= 4) {
                EXPECT_EQ(shape[0], '.') << shape;
            }
        }
        for (double radius : {1.0, 3.7})
            for (double width : {0.1, 0.4}) {
                SCOPED_TRACE(std::to_string(radius) + " mm circles " + std::to_string(width) +
                             " mm wide at " + std::to_string(dpi) + " dpi");
                paper::Sheet sheet{60, 60, {}, {}};
                std::vector<paper::Point> centres;
                for (int i = 0; i < 5; ++i)
                    centres.push_back({6 + 11 * i + i * 0.21 * mm, 6 + 11 * i + i * 0.33 * mm});
                for (paper::Point c : centres)
                    sheet.add(paper::Circle{c, radius}, penOf(width));
                const Ruled ruled(sheet, dpi);
                // The box reaches three pixels past the radius plus the stroke's width.
                const int box = static_cast<int>((radius + width) / mm) + 3;
                std::set<std::string> shapes;
                for (paper::Point c : centres)
                    shapes.insert(ruled.trimmed(static_cast<int>(c.x / mm) - box,
                                                static_cast<int>(c.y / mm) - box, 2 * box,
                                                2 * box));
                // Circles are checked for sameness only, not for their shape.
                ASSERT_EQ(shapes.size(), 1u) << *shapes.begin() << "\nand\n" << *shapes.rbegin();
            }
    }
}

TEST(Raster, AMajorLineIsHeavierThanANarrowerMinorOneAtAnyResolution) {
    // Pairs of minor and major widths that a low resolution rounds alike.
    const std::pair<double, double> pens[] = {{0.1, 0.2}, {0.05, 0.15}, {0.08, 0.2},
                                              {0.1, 0.3}, {0.1, 0.12},  {0.25, 0.3}};
    // Only low resolutions, where rounding alone could give both pens the same pixels.
    for (double dpi : {72.0, 90.0, 96.0, 150.0})
        for (auto [thin, thick] : pens) {
            SCOPED_TRACE(std::to_string(thin) + " and " + std::to_string(thick) + " mm at " +
                         std::to_string(dpi) + " dpi");
            const double mm = 25.4 / dpi;
            paper::Sheet sheet{60, 80, {}, {}};
            // Minor and major lines in turn, across, down and slanted, each a
            // little further along the grid.
            for (int k = 0; k < 8; ++k) {
                // Even k draws a thin minor line, odd k a thick major one.
                const paper::Pen pen =
                    penOf(k % 2 ? thick : thin, k % 2 ? paper::Level::Major : paper::Level::Minor);
                const double v = 4 + 3 * k + k * 0.23 * mm;
                sheet.add(paper::Line{{2, v}, {28, v}}, pen);
                sheet.add(paper::Line{{32 + v, 2}, {32 + v, 28}}, pen);
                // A slanted line at 0.5 rad (about 28.6 degrees), falling 26 × tan 0.5 ≈ 14.2 mm
                // over its 26 mm; it is measured down the column 13 mm along, at 15 mm.
                sheet.add(paper::Line{{2, 32 + v}, {28, 32 + v + 26 * std::tan(0.5)}}, pen);
            }
            const Ruled ruled(sheet, dpi);
            // Starts above any count a window can hold, so the first major sets it.
            int heaviestMinor = 0, lightestMajor = 1 << 20;
            for (int k = 0; k < 8; ++k) {
                const double v = 4 + 3 * k + k * 0.23 * mm;
                const int middle = static_cast<int>(15 / mm), reach = static_cast<int>(1 / mm);
                for (int across :
                     {ruled.inkedNear(middle, static_cast<int>(v / mm), true, reach),
                      ruled.inkedNear(static_cast<int>((32 + v) / mm), middle, false, reach),
                      ruled.inkedNear(middle, static_cast<int>((32 + v + 13 * std::tan(0.5)) / mm),
                                      true, reach)}) {
                    // Every line leaves at least one pixel, even 0.05 mm at 72 dpi.
                    EXPECT_GE(across, 1);
                    if (k % 2)
                        lightestMajor = std::min(lightestMajor, across);
                    else
                        heaviestMinor = std::max(heaviestMinor, across);
                }
            }
            // Strictly heavier: the lightest major, across, down or slanted, must beat the
            // heaviest minor.
            EXPECT_GT(lightestMajor, heaviestMinor);
        }
}

TEST(Raster, PensRoundToWholePixelsAndAMajorPenAboveItsMinors) {
    paper::Sheet sheet{10, 10, {}, {}};
    sheet.add(paper::Line{{1, 1}, {9, 1}}, penOf(0.1));                      // 0.35 px
    sheet.add(paper::Line{{1, 2}, {9, 2}}, penOf(0.2, paper::Level::Major)); // 0.71 px
    sheet.add(paper::Line{{1, 3}, {9, 3}}, penOf(0.3, paper::Level::Major)); // 1.06 px
    sheet.add(paper::Line{{1, 4}, {9, 4}}, penOf(0.9));                      // 3.19 px
    sheet.add(paper::Dot{{5, 5}, 0.5}, penOf(0.05));                         // strokes nothing
    // strokePixels gives each shape's pixels in the order added. At 90 dpi the majors' own
    // roundings (1 and 1) would equal the minor's 1, yet both are expected as 2, while the 0.9 mm
    // minor keeps its own 3 and the dot strokes 0.
    EXPECT_EQ(paper::strokePixels(sheet, 90), (std::vector<int>{1, 2, 2, 3, 0}));
    // At 600 dpi each rounds on its own: 2, 5, 7 and 21 pixels.
    EXPECT_EQ(paper::strokePixels(sheet, 600), (std::vector<int>{2, 5, 7, 21, 0}));
}

} // namespace
