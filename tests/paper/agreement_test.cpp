// The files show what the listing says: every kind's PDF (rasterised by
// poppler), SVG (rasterised by Qt) and PNG image have every listed shape
// inked and ink nowhere else, dense lattices written once and placed many
// times included; so has a sheet of every shape, dashed and coloured.
#include "paper/write/listing.h"
#include "paper/write/pdf.h"
#include "paper/write/png.h"
#include "paper/write/svg.h"
#include "tests/paper/ink_check.h"
#include "tests/paper/kind_listing.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// Every raster is made at this resolution: a sheet w mm wide is w / 25.4 × 200 pixels, so the A4
// width of 210 mm comes to 1653.5, which lround makes 1654.
const double kDpi = 200;

QImage rasterisedPdf(const std::string &pdf, int page = 1) {
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/page.pdf";
    // The unnamed stream is closed at the end of this statement, so the file is whole before
    // pdftoppm reads it.
    std::ofstream(file, std::ios::binary) << pdf;
    // -singlefile names the output page.png without a page number, and stderr is joined to stdout;
    // a non-zero exit yields a null image, which the caller asserts against, and the temporary
    // directory goes only after QImage has read the file.
    const std::string command = "pdftoppm -gray -png -singlefile -f " + std::to_string(page) +
                                " -l " + std::to_string(page) + " -r " +
                                std::to_string(static_cast<int>(kDpi)) + " " + file + " " +
                                dir.path().toStdString() + "/page 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return QImage(dir.path() + "/page.png");
}

// The image is sized from the sheet's mm at kDpi and filled white, and render draws the whole SVG
// over it; an SVG Qt cannot parse yields a null image.
QImage rasterisedSvg(const std::string &svg, const paper::Sheet &sheet) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid()) return {};
    QImage image(static_cast<int>(std::lround(sheet.width / 25.4 * kDpi)),
                 static_cast<int>(std::lround(sheet.height / 25.4 * kDpi)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

void expectAgreement(const paper::Sheet &sheet, const std::string &what) {
    // The listing written from the sheet and read back is the reference: its first page's shapes
    // are where ink must be, and an empty page fails at once, since it would pass every check.
    const listing::Page page = listing::read(paper::listing({sheet})).at(0);
    ASSERT_FALSE(page.shapes.empty());
    // Poppler smooths edges: a pixel and a half of slack, and a thin line
    // between two pixels' centres greys both of them.
    const QImage pdf = rasterisedPdf(paper::pdf({sheet}));
    ASSERT_FALSE(pdf.isNull()) << "pdftoppm could not read the PDF of " << what;
    // A page of the wrong size is caught here, to within a pixel, before any ink is compared.
    ASSERT_NEAR(pdf.width(), sheet.width / 25.4 * kDpi, 1) << what;
    const ink::Report fromPdf = ink::check(pdf, kDpi, page, 1.5, 215, 215);
    EXPECT_EQ(fromPdf.missed, 0) << what << " PDF: " << fromPdf.firstMissed;
    EXPECT_EQ(fromPdf.stray, 0) << what << " PDF: " << fromPdf.firstStray;
    const QImage svg = rasterisedSvg(paper::svg(sheet), sheet);
    ASSERT_FALSE(svg.isNull()) << "Qt could not read the SVG of " << what;
    const ink::Report fromSvg = ink::check(svg, kDpi, page, 1.5, 215, 215);
    EXPECT_EQ(fromSvg.missed, 0) << what << " SVG: " << fromSvg.firstMissed;
    EXPECT_EQ(fromSvg.stray, 0) << what << " SVG: " << fromSvg.firstStray;
    // The image is ruled to the pixel: a pixel of slack for lines widened
    // to one.
    const std::string png = paper::png(sheet, kDpi);
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar *>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
    // The PNG is checked with one pixel of slack, and its last two arguments at 250 where the PDF
    // and SVG take 215.
    const ink::Report fromPng = ink::check(image, kDpi, page, 1.0, 250, 250);
    EXPECT_EQ(fromPng.missed, 0) << what << " PNG: " << fromPng.firstMissed;
    EXPECT_EQ(fromPng.stray, 0) << what << " PNG: " << fromPng.firstStray;
}

// Sheet sizes are in mm; a case that gives none is A4 upright.
struct KindCase {
    const char *kind;
    Options options;
    double width = 210, height = 297; // the sheet, mm
};
// GoogleTest calls this to show a failing case as its kind and its options.
void PrintTo(const KindCase &c, std::ostream *os) {
    *os << c.kind << " " << describe(c.options);
}

class Agreement : public testing::TestWithParam<KindCase> {};

TEST_P(Agreement, ThePdfAndThePngShowTheListing) {
    const KindCase &c = GetParam();
    // Labels in an image need Qt's fonts.
    static int argc = 1;
    static char name[] = "paper_test";
    static char *argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance()) application = std::make_unique<QGuiApplication>(argc, argv);
    expectAgreement(makeSheet(c.kind, c.options, c.width, c.height), c.kind);
}

// The name joins kind and index, as "dot2" for the third case, because kinds repeat and each
// instance needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Agreement,
    testing::Values(
        KindCase{"dot", {}}, KindCase{"dot", {{"lattice", "triangular"}}},
        // Dense lattices, placed many times in the PDF and SVG.
        KindCase{"dot", {{"pitch", "1mm"}, {"dot", "0.3mm"}}, 120, 90},
        KindCase{"hex", {{"pitch", "1mm"}}, 120, 90},
        KindCase{"isometric", {{"pitch", "1mm"}, {"major-every", "5"}}, 120, 90},
        KindCase{"isometric", {{"major-every", "4"}, {"major-color", "#c03030"}}},
        KindCase{"hex", {{"pitch", "7mm"}}},
        KindCase{"hex", {{"orientation", "pointy"}, {"dash", "1mm,0.6mm"}}},
        KindCase{"lined", {{"margin-line", "30mm"}, {"major-color", "red"}}}, KindCase{"staff", {}},
        KindCase{"smith", {{"labels", "1"}, {"admittance", "1"}}},
        KindCase{"probability", {{"labels", "1"}, {"x", "log"}, {"x-title", "Time"}}},
        KindCase{"weibull", {{"labels", "1"}, {"y-title", "Failed (%)"}}},
        KindCase{"ternary", {{"labels", "1"}, {"a-title", "Sand"}}},
        // The scales of their own.
        KindCase{"dot", {{"major-every", "5"}, {"major-color", "red"}}},
        KindCase{"lined", {{"midline", "1"}, {"header", "30mm"}}},
        KindCase{"staff", {{"grand", "1"}, {"lines", "6"}, {"staves", "6"}}},
        KindCase{"ternary", {{"labels", "1"}, {"direction", "counterclockwise"}}},
        KindCase{"smith",
                 {{"labels", "1"}, {"admittance", "1"}, {"wavelengths", "1"}, {"scales", "1"}}},
        KindCase{"probability", {{"labels", "1"}, {"sigma-scale", "1"}}},
        KindCase{"weibull", {{"labels", "1"}, {"beta-scale", "1"}, {"ln-scales", "1"}}}),
    [](const auto &info) { return std::string(info.param.kind) + std::to_string(info.index); });

TEST(Agreement, EveryShapeDashedAndColoured) {
    // Here argc and argv are locals declared before the application, so they are destroyed after
    // it.
    int argc = 1;
    char name[] = "paper_test";
    char *argv[] = {name, nullptr};
    QGuiApplication application(argc, argv); // text in an image needs Qt's fonts
    // A 100 × 80 mm sheet of lines, circles, arcs, dots and text, under a default pen, a thicker
    // major pen, a dashed pen and a blue one.
    paper::Sheet sheet{100, 80, {}, {}};
    paper::Pen thin, thick, dashed, blue;
    thick.width = 0.6, thick.level = paper::Level::Major;
    dashed.width = 0.3, dashed.dash = {2, 1.5};
    blue.color = {0x20, 0x40, 0xc0}, blue.width = 0.25;
    sheet.add(paper::Line{{10, 10}, {90, 10}}, thin);
    sheet.add(paper::Line{{10, 70}, {90, 20}}, thick);
    sheet.add(paper::Line{{10, 20}, {10, 70}}, dashed);
    sheet.add(paper::Circle{{50, 45}, 20}, blue);
    sheet.add(paper::Circle{{50, 45}, 8}, dashed);
    sheet.add(paper::Arc{{80, 55}, 10, 30, 200}, thick);
    sheet.add(paper::Arc{{25, 55}, 6, 300, -120}, dashed);
    sheet.add(paper::Dot{{70, 30}, 1.2}, blue);
    sheet.add(paper::Dot{{72, 30}, 0.3}, thin);
    sheet.add(paper::Text{{50, 75}, 4, "Rulivane 10%"}, blue);
    expectAgreement(sheet, "every shape");
}

} // namespace
