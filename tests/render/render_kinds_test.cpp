// The renderer's lin-log and polar papers as kinds: what DrawGraph draws
// goes through the paper engine's writers, and the PDF, rasterised, and the
// PNG image show exactly what the listing says.
#include "support/scratch_dir.h"
#include "tests/paper/axis_fit.h"
#include "tests/paper/ink_check.h"

#include "tests/paper/run_command.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

class DrawnKinds : public testing::TestWithParam<const char *> {};

TEST_P(DrawnKinds, ThePdfAndThePngShowTheListing) {
    ScratchDir dir;
    const std::string render = std::string(RULIVANE_BINARY_DIR) + "/rulivane-render " + GetParam();
    ASSERT_EQ(runCommand(render + " --paper A5 -o " + (dir / "paper.pdf")), "");
    const std::string text = runCommand(render + " --paper A5 --format geometry -o -");
    std::string error;
    const auto pages = listing::read(text, &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].shapes.size(), 20u);
    ASSERT_EQ(runCommand("pdftoppm -gray -png -singlefile -r 200 " + (dir / "paper.pdf") + " " +
                         (dir / "page")),
              "");
    const QImage image(QString::fromStdString(dir / "page.png"));
    ASSERT_FALSE(image.isNull());
    const ink::Report report = ink::check(image, 200, pages[0], 1.5, 215, 215);
    EXPECT_EQ(report.missed, 0) << report.firstMissed;
    EXPECT_EQ(report.stray, 0) << report.firstStray;
    // The image shows the same, ruled to the pixel.
    ASSERT_EQ(runCommand(render + " --paper A5 --dpi 200 -o " + (dir / "paper.png")), "");
    const ink::Report png =
        ink::check(QImage(QString::fromStdString(dir / "paper.png")), 200, pages[0], 1, 250, 250);
    EXPECT_EQ(png.missed, 0) << png.firstMissed;
    EXPECT_EQ(png.stray, 0) << png.firstStray;
}

INSTANTIATE_TEST_SUITE_P(
    Render, DrawnKinds,
    testing::Values(
        "linlog", "linlog --x log --x-cycles 3 --y-major 5 --major-color red",
        "linlog --cell 5mm --dash 1mm,0.5mm", "polar --radials 36",
        "polar --circle-scale log --radial-scale log --cycle 30mm", "polar --labels --radials 12",
        "linlog --x log --x-cycles 3 --labels --x-title Frequency --y-title Gain --margin 15mm",
        "linlog --x reciprocal --y probability --labels"),
    [](const auto &info) {
        return std::string(info.param).substr(0, std::string(info.param).find(' ')) +
               std::to_string(info.index);
    });

// Lin-log paper with other scales: each labelled line where its scale's
// formula, worked out here, puts it.
TEST(LinLogByFormula, LabelledLinesLieOnTheirScales) {
    const std::string render = std::string(RULIVANE_BINARY_DIR) + "/rulivane-render linlog ";
    struct Case {
        const char *options;
        std::function<double(double)> x, y;
    } cases[] = {
        {"--x reciprocal --x-from 250 --x-to 1000 --y log --y-cycles 4 --y-from 0.001",
         [](double v) { return 1 / v; }, [](double v) { return std::log10(v); }},
        {"--x sqrt --x-to 400 --y weibull --y-from 1 --y-to 99",
         [](double v) { return std::sqrt(v); },
         [](double v) { return std::log(-std::log(1 - v / 100)); }},
        {"--x lin --x-from -5 --x-to 5 --x-major 4 --y log --y-from 100 --x-title Volts",
         [](double v) { return v; }, [](double v) { return std::log10(v); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        const auto pages = listing::read(
            runCommand(render + c.options + " --labels --landscape --format geometry -o -"));
        ASSERT_EQ(pages.size(), 1u);
        const auto across = expectOnOneMap(pages[0], false, c.x);
        const auto up = expectOnOneMap(pages[0], true, c.y);
        ASSERT_FALSE(across.empty());
        ASSERT_FALSE(up.empty());
    }
    // The ends of the ranges asked for are labelled.
    const auto page = listing::read(runCommand(
        render + "--x reciprocal --x-from 250 --x-to 1000 --labels --format geometry -o -"))[0];
    const auto ends = expectOnOneMap(page, false, [](double v) { return 1 / v; });
    EXPECT_EQ(ends.front(), 250);
    EXPECT_EQ(ends.back(), 1000);
}

} // namespace
