// The renderer's lin-log and polar papers as kinds: what DrawGraph draws
// goes through the paper engine's writers, and the PDF, rasterised, and the
// PNG image show exactly what the listing says.
#include "support/scratch_dir.h"
#include "tests/paper/ink_check.h"

#include "tests/paper/run_command.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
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
    testing::Values("linlog", "linlog --x log --x-cycles 3 --y-major 5 --major-color red",
                    "linlog --cell 5mm --dash 1mm,0.5mm", "polar --radials 36",
                    "polar --circle-scale log --radial-scale log --cycle 30mm"),
    [](const auto &info) {
        return std::string(info.param).substr(0, std::string(info.param).find(' ')) +
               std::to_string(info.index);
    });

} // namespace
