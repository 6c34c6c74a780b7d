// The engine's kinds printed from the window: the engine's document for the
// printer's sheet (or the sheet the paper names), at its true size and never
// fitted, its margin widened to what the printer can print; and a paper
// that cannot be made on the sheet told before anything prints.
#include "program/print_fixture.h"

#include "src/kinds.h"

#include <QPageSize>

#include <utility>

namespace {

using namespace printing;

// The kind of that word with the values given over its defaults.
void chooseKind(const char *word, const std::vector<std::pair<std::string, std::string>> &given) {
    nKind = FindKind(word);
    ASSERT_GE(nKind, 0);
    paper::Values values = KindDefaults(nKind);
    for (const auto &[name, text] : given)
        values.set(name, text);
    SetKindValues(nKind, values);
}

// The first row and column from the top left with a dark pixel.
QPoint firstInk(const QImage &page) {
    QPoint first(page.width(), page.height());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                first.setX(std::min(first.x(), x));
                first.setY(std::min(first.y(), y));
            }
    return first;
}

TEST_F(Printing, AKindIsPrintedAtItsTrueSizeOnTheSheetItNames) {
    auto printer = install("Laser", true);
    printer->sizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)};
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, std::string>> given;
        QPageSize::PageSizeId sheet;
        QPageLayout::Orientation orientation;
        double width, height; // the page, in points
    } cases[] = {
        {"the printer's paper", {}, QPageSize::A4, QPageLayout::Portrait, 595.276, 841.89},
        {"a sheet of its own",
         {{"paper", "A5"}},
         QPageSize::A5,
         QPageLayout::Portrait,
         419.528,
         595.276},
        {"turned",
         {{"paper", "A4"}, {"landscape", "1"}},
         QPageSize::A4,
         QPageLayout::Landscape,
         841.89,
         595.276},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> given = c.given;
        given.push_back({"pitch", "5mm"});
        chooseKind("dot", given);
        printer->jobs.clear();
        printWithOk();

        ASSERT_EQ(printer->jobs.size(), 1u);
        const TestPrinter::Job &job = printer->jobs[0];
        EXPECT_TRUE(job.options.asGiven) << "the printer may scale the page to fit";
        EXPECT_EQ(job.options.pageSize.id(), c.sheet);
        EXPECT_EQ(job.options.orientation, c.orientation);
        const QString pdf = writeTemp(scratch, "kind.pdf", job.pdf);
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, c.width, 0.01);
        EXPECT_NEAR(info.height, c.height, 0.01);
        // The printer cannot print within 18 pt of the sides and 36 pt of
        // the top and bottom of its sheet held upright: the paper's 10 mm
        // margin is widened to keep every dot off them.
        const QImage page = rasterise(pdf, 72);
        ASSERT_FALSE(page.isNull());
        const QPoint first = firstInk(page);
        const bool turned = c.orientation == QPageLayout::Landscape;
        EXPECT_GE(first.x(), turned ? 36 : 18);
        EXPECT_GE(first.y(), turned ? 18 : 36);
        EXPECT_LT(first.x(), 60) << "no dots at all";
    }
    nKind = -1;
}

// PDF File prints to the edge: the same sheet, its margin as asked.
TEST_F(Printing, PdfFileWritesTheKindsSheetWithTheMarginAsked) {
    chooseKind("dot", {{"pitch", "5mm"}, {"margin", "10mm"}});
    const QString path = QString::fromStdString(scratch / "dots.pdf");
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
        .then([&] { ui::click(GetDlgItem(dlg, IDOK)); })
        .waitFor(fileDialogShown, "the file name")
        .then([&] { answerFileDialog(path); });
    run(Print, steps);
    const PdfInfo info = pdfInfo(path);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 595.276, 0.01);
    EXPECT_NEAR(info.height, 841.89, 0.01);
    // 10 mm is 28.3 points: the first dots at the margin, not at a
    // printer's edge.
    const QImage page = rasterise(path, 72);
    ASSERT_FALSE(page.isNull());
    const QPoint first = firstInk(page);
    EXPECT_GE(first.x(), 27);
    EXPECT_LE(first.x(), 30);
    EXPECT_GE(first.y(), 27);
    EXPECT_LE(first.y(), 30);
    nKind = -1;
}

TEST_F(Printing, AKindThatCannotBeMadeOnThePrintersSheetIsToldAndNothingPrints) {
    auto printer = install("Laser", true);
    // A margin wider than half the sheet leaves no room for the paper.
    chooseKind("dot", {{"margin", "120mm"}});
    printWithOk();
    EXPECT_TRUE(printer->jobs.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("argin"), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(printJobs().empty()) << "a job was started";
    EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    nKind = -1;
}

} // namespace
