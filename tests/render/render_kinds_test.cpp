// The renderer's lin-log and polar papers as kinds: what DrawGraph draws
// goes through the paper engine's writers, and the PDF, rasterised, and the
// PNG image show exactly what the listing says.
#include "support/scratch_dir.h"
#include "tests/paper/axis_fit.h"
#include "tests/paper/ink_check.h"

#include "tests/paper/run_command.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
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

// A paper's vertical lines, left to right, and the labels under it.
struct Across {
    std::vector<listing::Shape> lines;
    std::vector<std::pair<double, std::string>> labels; // where, what
};
Across acrossOf(const listing::Page &page) {
    Across a;
    const AxisLines g = gridOf(page);
    a.lines = g.vertical;
    std::sort(a.lines.begin(), a.lines.end(),
              [](const auto &p, const auto &q) { return p.v[0] < q.v[0]; });
    for (const auto &t : page.of("text"))
        if (t.v[1] > g.bottom) a.labels.push_back({t.v[0], t.text});
    return a;
}

// --cycle with --x-from: decades of that length carry their true values;
// without a count of cycles, as many as fit.
TEST(LinLogByFormula, CyclesOfATrueLengthCarryTrueValues) {
    const std::string render = std::string(RULIVANE_BINARY_DIR) + "/rulivane-render linlog ";
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "--x-cycles 3" : "as many as fit");
        const auto page = listing::read(
            runCommand(render + "--x log --cycle 40mm --x-from 1 --labels --format geometry -o -" +
                       (counted ? " --x-cycles 3" : "")))[0];
        const Across a = acrossOf(page);
        std::vector<double> decades;
        for (const auto &l : a.lines)
            if (l.level == "major" && std::fabs(l.v[4] - 0.2) < 1e-9) decades.push_back(l.v[0]);
        // On A4 inside 10 mm margins, four decades of 40 mm fit.
        const std::size_t cycles = counted ? 3 : 4;
        ASSERT_EQ(decades.size(), cycles + 1);
        for (std::size_t i = 1; i < decades.size(); ++i)
            EXPECT_NEAR(decades[i] - decades[i - 1], 40, 1e-3);
        EXPECT_NEAR((decades.front() + decades.back()) / 2, 105, 5) << "centred";
        // Each decade line labelled with its value: 1, 10, 100, 1000 ...
        for (std::size_t i = 0; i < decades.size(); ++i) {
            const std::string want = std::to_string(static_cast<long>(std::pow(10.0, i)));
            EXPECT_TRUE(std::any_of(a.labels.begin(), a.labels.end(), [&](const auto &label) {
                return std::fabs(label.first - decades[i]) < 1e-3 && label.second == want;
            })) << want;
        }
        EXPECT_EQ(expectOnOneMap(page, false, [](double v) { return std::log10(v); }).back(),
                  std::pow(10.0, static_cast<double>(cycles)));
    }
    // Cycles that do not fit are refused.
    EXPECT_NE(runCommand(render +
                         "--x log --x-from 1 --x-cycles 5 --cycle 40mm --format pdf -o /dev/null")
                  .find("5 cycles of 40 mm do not fit"),
              std::string::npos);
}

// Graded cycles: printed log paper's lines, the whole numbers major, the
// cycles' ends heaviest; without a range numbered 1 to 9 in each cycle as
// the window numbers them, with one their true values.
TEST(LinLogByFormula, GradedCyclesAsPrintedLogPaper) {
    const std::string render = std::string(RULIVANE_BINARY_DIR) + "/rulivane-render linlog ";
    for (const bool ranged : {false, true}) {
        SCOPED_TRACE(ranged ? "--x-from 10" : "numbered");
        const auto page = listing::read(
            runCommand(render +
                       "--x log --x-divisions graded --x-cycles 2 --cycle 60mm --labels "
                       "--format geometry -o -" +
                       (ranged ? " --x-from 10" : "")))[0];
        const Across a = acrossOf(page);
        ASSERT_EQ(a.lines.size(), 2u * 35 + 1); // 10, 15 and 10 a cycle, and the end
        const double left = a.lines.front().v[0];
        std::vector<std::string> texts;
        for (const auto &l : a.lines) {
            // Where the line lies in its cycle, 1 to 10.
            const double cycles = (l.v[0] - left) / 60;
            const double inCycle = std::pow(10.0, cycles - std::floor(cycles + 1e-9));
            const bool whole = std::fabs(inCycle - std::round(inCycle)) < 1e-3;
            const bool end = std::fabs(inCycle - 1) < 1e-3;
            EXPECT_EQ(l.level, whole ? "major" : "minor") << inCycle;
            EXPECT_NEAR(l.v[4], end ? 0.3 : whole ? 0.2 : 0.1, 1e-9) << inCycle;
            if (!whole) {
                // 1.1 ... 1.9, 2.2 ... 4.8 by 0.2, 5.5 ... 9.5 by 0.5.
                const double step = inCycle < 2 ? 0.1 : inCycle < 5 ? 0.2 : 0.5;
                EXPECT_NEAR(inCycle / step, std::round(inCycle / step), 1e-3) << inCycle;
                continue;
            }
            for (const auto &[at, text] : a.labels)
                if (std::fabs(at - l.v[0]) < 1e-3) texts.push_back(text);
        }
        if (ranged) {
            EXPECT_EQ(texts.front(), "10");
            EXPECT_EQ(texts.back(), "1000");
            expectOnOneMap(page, false, [](double v) { return std::log10(v); });
        } else {
            EXPECT_EQ(texts,
                      (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "1",
                                                "2", "3", "4", "5", "6", "7", "8", "9", "1"}));
        }
    }
}

// The man page's Arrhenius paper labels round values only.
TEST(LinLogByFormula, TheArrheniusPaperLabelsRoundValues) {
    const auto page = listing::read(runCommand(
        std::string(RULIVANE_BINARY_DIR) +
        "/rulivane-render linlog --x reciprocal --x-from 250 --x-to 1000 --y log --y-cycles 3 "
        "--labels --format geometry -o -"))[0];
    const auto values = expectOnOneMap(page, false, [](double v) { return 1 / v; });
    ASSERT_GE(values.size(), 8u);
    for (double v : values)
        EXPECT_TRUE(roundByDigits(v)) << v;
    for (double v : {250.0, 300.0, 400.0, 500.0, 1000.0})
        EXPECT_TRUE(std::count(values.begin(), values.end(), v)) << v;
}

} // namespace
