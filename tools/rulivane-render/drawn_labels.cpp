/*
 * Places the drawn papers' number labels and titles in mm, widens the margin until they stay
 * inside the sheet, and then either adds them to a sheet or paints them into a picture.
 * layOutWithWords runs the caller's layout, places the words on each result through placementOf
 * and drawnWords, and grows the margin by the largest overrun, for at most six passes. addWords
 * refuses titles that stick out, places the labels and clears the lines under them. paintWords
 * runs addWords on a blank sheet the size of the picture, then rasterises that sheet onto the
 * image.
 */
#include "tools/rulivane-render/drawn_labels.h"

#include "paper/axis.h"
#include "paper/units.h"
#include "paper/write/raster.h"
#include "tools/rulivane-render/kind_command.h"
#include "tools/rulivane-render/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace render {

namespace {

// About 0.3528 mm per point.
constexpr double kMm = 25.4 / 72; // mm a point

// Titles are placed before every label.
constexpr int kTitleRank = -1000000;

// The rank of a number's label: the rounder first.
int rankOf(const std::string &text) {
    // Only text that parses to its end is ranked by roundness; text such as "10%" gets 0.
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? paper::roundness(value) : 0;
}

} // namespace

Placement placementOf(const Sheet &area) {
    // The area's unit, left and top are in points, and become mm here.
    return {area.unit * kMm, area.left * kMm, area.top * kMm};
}

std::vector<paper::Label> drawnWords(const Sheet &area, const Placement &placement,
                                     const Words &words) {
    std::vector<paper::Label> out;
    const double size = words.style.size;
    // lowest and highest start at the area's bottom and top edges and move out to the label boxes,
    // so the x title sits under the lowest label and the y title above the highest. The labels'
    // gap is converted from mm to units.
    double lowest = placement.top + area.height * placement.mmPerUnit;
    double highest = placement.top;
    if (words.labels)
        for (const Label &l :
             labels(area.width, area.height, words.style.gap / placement.mmPerUnit)) {
            const paper::Text text =
                paper::textAt(placement.left + l.x * placement.mmPerUnit,
                              placement.top + l.y * placement.mmPerUnit, l.align, size, l.text);
            out.push_back({text, rankOf(l.text)});
            lowest = std::max(lowest, paper::textBox(text).bottom);
            highest = std::min(highest, paper::textBox(text).top);
        }
    // The titles: x centred under the labels, y above the top left corner.
    const double titleSize = words.style.titleSize();
    const double gap = words.style.gap;
    if (!words.xTitle.empty())
        out.push_back(
            {paper::textBeside({placement.left + area.width * placement.mmPerUnit / 2, lowest}, 0,
                               1, gap, titleSize, words.xTitle),
             kTitleRank});
    if (!words.yTitle.empty()) {
        paper::Text t =
            paper::textBeside({placement.left, highest}, 0, -1, gap, titleSize, words.yTitle);
        // Adding half the title's width to its centre brings its left edge to the paper's left
        // edge.
        t.centre.x += (paper::textBox(t).right - paper::textBox(t).left) / 2;
        out.push_back({t, kTitleRank});
    }
    return out;
}

Sheet layOutWithWords(SheetLengths lengths, double margin,
                      const std::function<Sheet(const SheetLengths &)> &layOut, double width,
                      double height, const Words &words, std::vector<paper::Label> &placed) {
    // The margin from lengths wins; `margin` is used only when lengths has none.
    if (!lengths.margin) lengths.margin = margin;
    const double edge = words.style.spacing; // kept from the sheet's edge
    // A title wider than the sheet between its edges can never fit, however wide the margin, so it
    // is refused before any layout.
    for (const std::string *title : {&words.xTitle, &words.yTitle})
        if (paper::textBox({{0, 0}, words.style.titleSize(), *title}).width() > width - 2 * edge) {
            Sheet refused;
            refused.error =
                "the title '" + *title + "' is wider than the sheet: take a shorter one";
            return refused;
        }
    bool widened = false;
    // Passes 0 to 5: the sixth layout is returned even if words still stick out.
    for (int pass = 0;; ++pass) {
        Sheet area = layOut(lengths);
        // Once the margin has been widened, a layout error means the words took the room, and it
        // is reported that way.
        if (!area.error.empty() && widened)
            area.error = "the labels and titles leave no room for the paper on the sheet: take a "
                         "larger sheet or shorter titles";
        if (!area.error.empty()) return area;
        placed = drawnWords(area, placementOf(area), words);
        double over = 0;
        for (const paper::Label &l : placed) {
            const paper::Rect box = paper::textBox(l.text);
            // over is the farthest any box passes the edge gap. A label at left 1 mm with a 3 mm
            // edge gives 2 mm, and the margin grows by (2 + 0.05) / kMm, about 5.81 pt.
            over = std::max({over, edge - box.left, box.right - (width - edge), edge - box.top,
                             box.bottom - (height - edge)});
        }
        if (over <= 1e-6 || pass == 5) {
            if (widened)
                std::fprintf(stderr,
                             "rulivane-render: the margin is widened to %s to make room for the "
                             "labels\n",
                             paper::millimetres(*lengths.margin * kMm).c_str());
            return area;
        }
        // A hair more, so that a label is not cut by rounding.
        *lengths.margin += (over + 0.05) / kMm;
        widened = true;
    }
}

std::vector<paper::Rect> addWords(paper::Sheet &page, const std::vector<paper::Label> &words,
                                  const paper::Pen &ink, const Words &style) {
    paper::Pen pen = ink;
    // Text is inked solid, whatever the paper's dash.
    pen.dash.clear();
    const double edge = style.style.spacing; // kept from the sheet's edge
    for (const paper::Label &l : words) {
        const paper::Rect box = paper::textBox(l.text);
        // Titles must fit whole; only labels may be left out by placeLabels when they collide.
        if (l.rank == kTitleRank &&
            (box.left < edge || box.top < edge || box.right > page.width - edge ||
             box.bottom > page.height - edge))
            throw paper::Error("the title '" + l.text.text +
                               "' is wider than the sheet: take a shorter one");
    }
    // Each placed box is padded by half the spacing on every side before the lines under it are
    // cut.
    const double pad = style.style.spacing / 2;
    std::vector<paper::Rect> clear;
    const paper::Rect bounds{edge, edge, page.width - edge, page.height - edge};
    for (const paper::Rect &b : paper::placeLabels(page, words, pen, bounds, style.style.spacing))
        clear.push_back({b.left - pad, b.top - pad, b.right + pad, b.bottom + pad});
    // Polar paper's numbers sit on the paper: its lines give way to them.
    paper::clearUnder(page, clear);
    return clear;
}

void paintWords(QImage &image, int dpi, const std::vector<paper::Label> &words, QRgb color,
                const paper::LabelStyle &style) {
    // mm per pixel: about 0.0847 at 300 dpi.
    const double mm = 25.4 / dpi; // a pixel
    paper::Sheet texts{image.width() * mm, image.height() * mm, {}, {}};
    paper::Pen ink;
    ink.color = {static_cast<std::uint8_t>(qRed(color)), static_cast<std::uint8_t>(qGreen(color)),
                 static_cast<std::uint8_t>(qBlue(color))};
    Words placing;
    placing.style = style;
    const std::vector<paper::Rect> cleared = addWords(texts, words, ink, placing);
    // A picture of a palette takes its colours' indexes.
    const bool indexed = !image.colorTable().isEmpty();
    auto put = [&](int x, int y, QRgb c) {
        if (indexed)
            image.setPixel(x, y, static_cast<uint>(image.colorTable().indexOf(c)));
        else
            image.setPixel(x, y, c);
    };
    // Pixels of a palette picture are written by index, so both the ink and white must be in its
    // table.
    if (indexed &&
        (!image.colorTable().contains(color) || !image.colorTable().contains(qRgb(255, 255, 255))))
        throw paper::Error("the labels' colour is not one of the picture's");
    // Rows and columns whose pixel centres lie inside the box: a top of 1.0 mm at 300 dpi gives
    // ceil(11.81 - 0.5) = row 12.
    for (const paper::Rect &b : cleared)
        for (int y = std::max(0, static_cast<int>(std::ceil(b.top / mm - 0.5)));
             y < std::min(image.height(), static_cast<int>(std::ceil(b.bottom / mm - 0.5))); ++y)
            for (int x = std::max(0, static_cast<int>(std::ceil(b.left / mm - 0.5)));
                 x < std::min(image.width(), static_cast<int>(std::ceil(b.right / mm - 0.5))); ++x)
                put(x, y, qRgb(255, 255, 255));
    // Holds the application fontsFor returns, if any, while the text is rasterised.
    const auto application = fontsFor(texts);
    paper::Raster raster(texts, dpi);
    // Rasterises 64 rows at a time, at one bit per pixel with the highest bit first: pixel x is
    // bit 7 - (x & 7) of byte x >> 3.
    const int band = 64, rowsTotal = std::min(raster.height(), image.height());
    const int w = std::min(raster.width(), image.width());
    std::vector<std::uint8_t> bits(raster.stride() * band);
    for (int top = 0; top < rowsTotal; top += band) {
        const int rows = std::min(band, rowsTotal - top);
        raster.band(top, rows, bits.data());
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t *row = bits.data() + raster.stride() * static_cast<std::size_t>(r);
            for (int x = 0; x < w; ++x)
                if (row[x >> 3] >> (7 - (x & 7)) & 1) put(x, top + r, color);
        }
    }
}

} // namespace render
