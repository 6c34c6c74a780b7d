/*
 * Renders a kind that DrawGraph draws, at a pixel size or on a sheet. It checks the file options
 * against the format, turns the paper options into lengths and a pen style, and lays out the area
 * DrawGraph rules. The grid is then stored with SetRecord, and the strokes go to one of these
 * outputs: a trace of DrawGraph's calls; a PNG ruled straight into a 1-bit or palette image, with
 * any labels painted afterwards; or the engine's sheet writers for SVG, PDF and the listing.
 */
#include "tools/rulivane-render/pixels.h"

#include "paper/units.h"
#include "paper/write/listing.h"
#include "paper/write/pdf.h"
#include "paper/write/raster.h"
#include "paper/write/svg.h"
#include "src/draw.h"
#include "src/drawn.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"
#include "tools/rulivane-render/picture/mono_image.h"
#include "tools/rulivane-render/picture/png_bytes.h"
#include "tools/rulivane-render/placed_dc.h"
#include "tools/rulivane-render/restyled_dc.h"
#include "win16/gdi/image_bits.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/trace_dc.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

using namespace win16::gdi;

namespace render {

namespace {

// Multiplying by this turns points into millimetres (about 0.3528 mm a point), and dividing by it
// turns millimetres into points.
constexpr double kMm = 25.4 / 72; // mm a point

// How the options draw the program's pens: only what was asked, as the
// window knows nothing of lengths, widths and colours.
struct Style {
    // Without given, a PNG takes the plain black-and-white path, and the area is the whole
    // surface.
    bool given = false;                 // any option of the paper to scale
    std::optional<double> minor, major; // widths in points
    // 0 packs to black, so lines are black unless a colour is chosen.
    COLORREF minorColor = 0, majorColor = 0;
    bool labels = false;
};

// Red goes in the low byte, then green, then blue, which is the order rgbOf reads back;
// {255,128,0} gives 0x0080FF.
COLORREF colorRef(const paper::Rgb &c) {
    return static_cast<COLORREF>(c.r | c.g << 8 | c.b << 16);
}

paper::Rgb rgbOf(COLORREF color) {
    return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
            static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

// A context that draws DrawGraph's strokes on `target` with the program's
// minor (1-unit) and major (2-unit) pens in the style's widths, rounded to
// whole units of `unit` points and at least one.
HDC restyledContext(DeviceContext &target, const Style &style, double unit) {
    // A width in points is divided by the points per device unit and rounded, with 1 as the least:
    // 0.5 pt at 300 dpi (unit 0.24) gives lround(2.08) = 2. Without a width, the pen keeps 1 or 2.
    auto units = [&](std::optional<double> width, int otherwise) {
        return width ? std::max(1, static_cast<int>(std::lround(*width / unit))) : otherwise;
    };
    auto dc = std::make_unique<RestyledDc>(target);
    dc->restylePen(1, units(style.minor, 1), style.minorColor);
    dc->restylePen(2, units(style.major, 2), style.majorColor);
    // The restyled context is moved into the handle table, and the caller ends it with DeleteDC.
    return addDeviceContext(std::move(dc));
}

// The area's sizes are narrowed to the 16-bit integers DrawGraph takes.
void drawGraph(HDC hdc, const paper::GridArea &area) {
    DrawGraph(hdc, static_cast<int16_t>(area.width), static_cast<int16_t>(area.height));
}

// The paper in the style's widths and colours, ruled straight into a
// picture of white and the lines' colours only: one bit a pixel for one
// colour, a palette of 8 bits for two. A pen wider than the cells it rules
// is refused first: it would ink the whole paper, in a time that grows
// with its width times the lines.
QImage styledImage(int width, int height, int dpi, const Style &style,
                   const paper::GridArea &area) {
    // The area's offset in points becomes whole pixels: left 36 pt at unit 0.24 gives 150.
    const int dx = static_cast<int>(std::lround(area.left / area.unit));
    const int dy = static_cast<int>(std::lround(area.top / area.unit));
    // draw rules the whole paper once on a target. It runs twice: first with no target, only to
    // ask tooWide about the pens, then on the real picture.
    auto draw = [&](DeviceContext *target) {
        PlacedDc placed(target, dx, dy, width, height, dpi);
        HDC hdc = restyledContext(placed, style, area.unit);
        drawGraph(hdc, area);
        DeleteDC(hdc);
        return placed.tooWide(static_cast<double>(area.width) * area.height);
    };
    // The width check runs before the image is allocated, so a pen that is too wide fails without
    // taking memory for the picture.
    if (auto wide = draw(nullptr)) {
        char cell[64];
        if (wide->cell < 1)
            std::snprintf(cell, sizeof cell, "less than a pixel");
        else
            std::snprintf(cell, sizeof cell, "%.0f pixels", std::floor(wide->cell));
        fail("--line-width: lines " + std::to_string(wide->width) +
             " pixels wide are wider than the cells they rule (" + cell +
             "): give thinner lines, larger cells or fewer divisions");
    }
    auto rgb = [](COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    // White comes first, then each distinct line colour. One colour gives 2 entries and a 1-bit
    // image, and two colours give 3 entries and an 8-bit palette. A white line colour adds
    // nothing.
    QList<QRgb> palette{qRgb(255, 255, 255)};
    for (QRgb c : {rgb(style.minorColor), rgb(style.majorColor)})
        if (!palette.contains(c)) palette.append(c);
    QImage image(width, height,
                 palette.size() == 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull()) fail("the image is too large to hold in memory");
    // Black lines take the table of the black-and-white picture.
    if (palette == QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)})
        palette = ImageBits::monoColorTable();
    image.setColorTable(palette);
    image.fill(static_cast<uint>(palette.indexOf(qRgb(255, 255, 255))));
    {
        PainterDc ruled(*ImageBits::of(image, image.rect()), dpi);
        ruled.ruleAlongside();
        draw(&ruled);
    } // ruled whole when it ends
    return image;
}

// Paints the words onto a picture at `dpi` in `color` (a colour of its
// palette, if it has one) as the engine rules text, the picture cleared
// under them.
void paintWords(QImage &image, int dpi, const std::vector<paper::Label> &words, QRgb color,
                const paper::GridWords &style) {
    // 25.4/dpi is millimetres a pixel, 0.0847 at 300 dpi.
    const double mm = 25.4 / dpi; // a pixel
    paper::Sheet texts{image.width() * mm, image.height() * mm, {}, {}};
    paper::Pen ink;
    ink.color = {static_cast<std::uint8_t>(qRed(color)), static_cast<std::uint8_t>(qGreen(color)),
                 static_cast<std::uint8_t>(qBlue(color))};
    // addWords puts the words on the empty sheet as its content and returns the rectangles to
    // clear beneath them.
    const std::vector<paper::Rect> cleared = paper::addWords(texts, words, ink, style);
    // A picture of a palette takes its colours' indexes.
    const bool indexed = !image.colorTable().isEmpty();
    auto put = [&](int x, int y, QRgb c) {
        if (indexed)
            image.setPixel(x, y, static_cast<uint>(image.colorTable().indexOf(c)));
        else
            image.setPixel(x, y, c);
    };
    // This is checked before any pixel is set, so a colour missing from the table fails here
    // instead of reaching setPixel as index -1.
    if (indexed &&
        (!image.colorTable().contains(color) || !image.colorTable().contains(qRgb(255, 255, 255))))
        fail("the labels' colour is not one of the picture's");
    // Each rectangle in millimetres covers the pixels whose centres fall inside it. ceil(v/mm -
    // 0.5) is the first such pixel: a top at 1.0 mm at 300 dpi gives ceil(11.81 - 0.5) = 12, whose
    // centre lies at 1.06 mm. The result is clamped to the image.
    for (const paper::Rect &b : cleared)
        for (int y = std::max(0, static_cast<int>(std::ceil(b.top / mm - 0.5)));
             y < std::min(image.height(), static_cast<int>(std::ceil(b.bottom / mm - 0.5))); ++y)
            for (int x = std::max(0, static_cast<int>(std::ceil(b.left / mm - 0.5)));
                 x < std::min(image.width(), static_cast<int>(std::ceil(b.right / mm - 0.5))); ++x)
                put(x, y, qRgb(255, 255, 255));
    // The words are rendered 64 rows at a time into one band buffer, so the memory used stays the
    // same however tall the picture is. Only set bits are painted, so the lines around the letters
    // stay.
    paper::Raster raster(texts, dpi);
    // Rows and columns are limited to the smaller of the raster and the image, in case their
    // roundings differ.
    const int band = 64, rowsTotal = std::min(raster.height(), image.height());
    const int w = std::min(raster.width(), image.width());
    std::vector<std::uint8_t> bits(raster.stride() * band);
    for (int top = 0; top < rowsTotal; top += band) {
        const int rows = std::min(band, rowsTotal - top);
        raster.band(top, rows, bits.data());
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t *row = bits.data() + raster.stride() * static_cast<std::size_t>(r);
            // Bits are read most significant first: x = 10 is bit 5 of byte 1.
            for (int x = 0; x < w; ++x)
                if (row[x >> 3] >> (7 - (x & 7)) & 1) put(x, top + r, color);
        }
    }
}

std::string pngOf(QImage image, int dpi) {
    // 300 dpi gives lround(11811.02) = 11811 dots a metre.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    std::string png;
    // Both paths here make a Format_Mono or Format_Indexed8 image, and those are the only formats
    // appendPng encodes.
    if (!appendPng(image, png)) fail("cannot encode the PNG image");
    return png;
}

// --size WxH: each from 0 to 32767.
std::pair<int, int> sizeOf(const std::string &text) {
    // The text is split at the first x or X, and each side must have 1 to 5 digits, which keeps
    // stol from overflowing. "800x600" gives {800,600}; "800", "x600" and "800x6.5" give -1 and
    // fail; "99999x1" passes the digit check but fails the limit.
    const auto x = text.find_first_of("xX");
    auto number = [](const std::string &digits) -> long {
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stol(digits);
    };
    const long w = x == std::string::npos ? -1 : number(text.substr(0, x));
    const long h = x == std::string::npos ? -1 : number(text.substr(x + 1));
    if (w < 0 || h < 0 || w > 32767 || h > 32767)
        fail("--size wants WxH, each from 0 to 32767, not '" + text + "'");
    return {static_cast<int>(w), static_cast<int>(h)};
}

// A sheet's size in points, to the hundredth of a point.
std::pair<double, double> pointsOf(const paper::SheetSize &mm) {
    auto points = [](double millimetres) {
        // For example, 210 mm is 595.2756 pt, which is kept as 595.28.
        return std::round(millimetres * 72 / 25.4 * 100) / 100;
    };
    return {points(mm.width), points(mm.height)};
}

} // namespace

bool wantsPixels(const Request &request, const std::string &format) {
    // A pixel rendering is asked for only when the kind has DrawGraph options and either --size or
    // --format trace is given.
    return request.kind->drawn && (request.file.chosen("size") || format == "trace");
}

std::string pixels(const Request &request, const std::string &format) {
    const paper::Values &v = request.values, &f = request.file;
    const paper::GridOptions &drawn = *request.kind->drawn;
    if (drawn.byFormula && drawn.byFormula(v))
        fail(std::string(format == "trace" ? "--format trace" : "--size") +
             " goes with lin and log axes without --x-from, --x-to, --y-from or --y-to, "
             "and without graded cycles");
    const int dpi = static_cast<int>(f.count("dpi"));
    int width, height;
    double pageWidth, pageHeight; // points
    if (f.chosen("size")) {
        if (f.chosen("paper")) fail("give either --size or --paper, not both");
        if (f.flag("landscape")) fail("--landscape goes with --paper");
        for (const char *o : {"printer", "tile", "calibrated-for"})
            if (f.chosen(o))
                fail("--printer, --tile and --calibrated-for go with --paper, not --size");
        std::tie(width, height) = sizeOf(f.text("size"));
        // Pixels become points at --dpi: 600 px at 300 dpi is 144 pt.
        pageWidth = width * 72.0 / dpi;
        pageHeight = height * 72.0 / dpi;
    } else {
        if (f.chosen("printer") || f.chosen("tile") || f.chosen("calibrated-for"))
            fail("--format trace goes with a file: leave out --printer, --tile and "
                 "--calibrated-for");
        // Without --size, the page is the sheet that the file options name.
        std::tie(pageWidth, pageHeight) = pointsOf(paper::sheetOf(f));
        if (pageWidth <= 0 || pageHeight <= 0)
            fail("--paper: the sheet is smaller than a hundredth of a point");
        // For example, 595.28 pt at 300 dpi is 2480.3, which becomes 2480 pixels.
        width = static_cast<int>(std::lround(pageWidth * dpi / 72.0));
        height = static_cast<int>(std::lround(pageHeight * dpi / 72.0));
        if (width > 32767 || height > 32767)
            fail("--dpi " + std::to_string(dpi) + " makes the sheet larger than 32767 pixels");
    }
    // A trace alone accepts a zero width or height.
    if (format == "png" && (width == 0 || height == 0))
        fail("a PNG image needs a size of at least 1x1");
    if (format == "png" && static_cast<double>(width) * height > 400e6)
        fail("the PNG image would have more than 400 million pixels");
    if (format != "png" && format != "trace" && (width == 0 || height == 0))
        fail("a page needs a size of at least 1x1");
    if (f.count("pages") > 1 && format != "pdf" && format != "geometry")
        fail("--pages goes with --format pdf or geometry: a " + format + " file holds one page");

    // Only what was asked: the window's paper fills its whole area.
    const double points = 1 / kMm;
    // Lengths are taken as millimetres and scaled by 72/25.4 points each: a 5 mm cell is 14.17 pt.
    paper::GridLengths lengths;
    Style style;
    if (v.chosen("cell")) lengths.cell = v.length("cell") * points;
    if (v.chosen("cycle")) lengths.cycle = v.length("cycle") * points;
    if (v.chosen("margin")) lengths.margin = v.length("margin") * points;
    if (v.chosen("line-width")) {
        const std::vector<double> widths = v.lengths("line-width");
        style.minor = widths[0] * points;
        // With one width, the major pen is twice the minor: 0.2 mm gives 0.567 pt and 1.134 pt.
        style.major = widths.size() > 1 ? widths[1] * points : 2 * *style.minor;
    }
    style.minorColor = v.chosen("color") ? colorRef(v.color("color")) : 0;
    // Major lines take the minor colour unless they have their own, so one --color leaves a
    // two-entry palette.
    style.majorColor =
        v.chosen("major-color") ? colorRef(v.color("major-color")) : style.minorColor;
    style.labels = v.flag("labels");
    paper::GridWords words;
    words.labels = style.labels;
    words.style = paper::labelStyle(v);
    // The y title is read only together with the x title, and only when the values have one.
    if (v.has("x-title")) words.xTitle = v.text("x-title"), words.yTitle = v.text("y-title");
    const bool titled = !words.xTitle.empty() || !words.yTitle.empty();
    style.given = lengths.cell || lengths.cycle || lengths.margin || style.minor ||
                  v.chosen("color") || v.chosen("major-color") || style.labels || titled;
    // A trace records DrawGraph's own calls, with no pens restyled and no words, so these options
    // are refused there.
    if (format == "trace") {
        for (const char *o : {"labels", "x-title", "y-title"})
            if (v.has(o) && v.chosen(o))
                fail(std::string("--") + o + " goes with --format png, svg, pdf or geometry");
        for (const char *o : {"line-width", "color", "major-color"})
            if (v.chosen(o))
                fail("--line-width, --color and --major-color go with --format png, svg or pdf");
    }
    if (v.chosen("dash") && (format == "trace" || format == "png"))
        fail("--dash goes with --paper and --format pdf, svg, png or geometry");

    // The area DrawGraph rules and where it lies: the whole surface, or
    // the counts fitted to the lengths.
    const bool page = format != "png" && format != "trace";
    // lay resets the grid to the asked counts on every attempt, because the layout functions are
    // given grid and each try must start from the request.
    paper::Grid grid = *request.grid;
    std::vector<paper::Label> placed;
    paper::GridArea area;
    area.width = width;
    area.height = height;
    // Points per pixel: 0.24 at 300 dpi.
    area.unit = 72.0 / dpi;
    const paper::MarkText text = drawn.text;
    if (style.given) {
        const paper::Grid asked = grid;
        // For pages, vectorUnit first sets the unit from the sheet, and layOut then fits the
        // counts to the page in points. For a PNG, the fit is to the pixel surface measured at
        // a.unit points a pixel.
        auto lay = [&](const paper::GridLengths &l) {
            grid = asked;
            paper::GridArea a = area;
            if (page) a = paper::vectorUnit(grid, l, pageWidth, pageHeight);
            if (a.error.empty())
                a = page ? paper::layOut(grid, l, a, pageWidth, pageHeight, false)
                         : paper::layOut(grid, l, a, width * a.unit, height * a.unit, true);
            return a;
        };
        // With labels or titles, layOutWithWords tries layouts through lay, measures the words of
        // each with gridWords and fills placed. It is given 10 mm in points when a cell or cycle
        // length was asked, and 0 otherwise.
        area = style.labels || titled
                   ? paper::layOutWithWords(
                         lengths, lengths.cell || lengths.cycle ? 10 / kMm : 0, lay,
                         [&](const paper::GridArea &a) {
                             return paper::gridWords(grid, a, paper::placementOf(a), words, text);
                         },
                         pageWidth * kMm, pageHeight * kMm, words, placed)
                   : lay(lengths);
        if (!area.error.empty()) fail(area.error);
    }
    // The grid is stored only after the layout has settled it, and before any of the drawing paths
    // below.
    SetRecord(grid);

    if (format == "trace") {
        std::string bytes;
        // TraceDc writes into bytes, and DeleteDC ends it before bytes is returned.
        HDC hdc = addDeviceContext(std::make_unique<TraceDc>(bytes, width, height));
        drawGraph(hdc, area);
        DeleteDC(hdc);
        return bytes;
    }
    if (format == "png") {
        QImage image;
        if (!style.given) {
            // Black and white needs one bit a pixel; a large sheet is ruled
            // a band at a time.
            image = monoImage(width, height, dpi, [&](HDC hdc) { drawGraph(hdc, area); });
            if (image.isNull()) fail("the image is too large to hold in memory");
        } else {
            // With a style, the palette picture is used, and the pen widths are checked before
            // anything is ruled.
            image = styledImage(width, height, dpi, style, area);
            if (!placed.empty()) {
                // The labels in the major lines' colour, one of the picture's.
                const paper::Rgb ink = rgbOf(style.majorColor);
                paintWords(image, dpi, placed, qRgb(ink.r, ink.g, ink.b), words);
            }
        }
        return pngOf(std::move(image), dpi);
    }
    // Pages and listings: what DrawGraph drew, through the engine's writers,
    // in pens of one and two dots at --dpi unless asked otherwise.
    paper::Pen minor, major;
    // The default pens are one and two dots at --dpi, in millimetres: 0.0847 mm and 0.169 mm at
    // 300 dpi.
    minor.width = style.minor.value_or(72.0 / dpi) * kMm;
    major.width = style.major.value_or(144.0 / dpi) * kMm;
    minor.color = rgbOf(style.minorColor);
    major.color = rgbOf(style.majorColor);
    // Dashes reach only these writers, because PNG and trace refuse --dash above.
    if (v.chosen("dash")) minor.dash = major.dash = v.lengths("dash");
    major.level = paper::Level::Major;
    paper::Sheet sheet{pageWidth * kMm, pageHeight * kMm, {}, {}};
    // The strokes are DrawGraph's for the grid at the area's size, placed on the sheet where the
    // layout put the area.
    paper::addStrokes(sheet, DrawnStrokes(grid, area.width, area.height), paper::placementOf(area),
                      minor, major);
    paper::addWords(sheet, placed, major, words);
    if (format == "svg") return paper::svg(sheet);
    // An SVG returned above with one page; PDF and the listing repeat the same sheet --pages
    // times.
    const auto document =
        paper::Document::repeated(std::move(sheet), static_cast<std::size_t>(f.count("pages")));
    return format == "pdf" ? paper::pdf(document) : paper::listing(document);
}

} // namespace render
