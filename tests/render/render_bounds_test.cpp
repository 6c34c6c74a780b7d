// The bounds on what one command can ask of the renderer: dashes that take
// no memory of their own however short, and lengths that are refused where
// they are read, each with one line, status 2 and no file.
#include "support/render_command.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A dashed paper as a PNG takes the memory the same paper takes solid, and
// not more than ten times its image's bytes: its dashes are found as the
// rows meet them, one item a line. Measured as the process's peak memory.
TEST(RenderBounds, DashesTakeNoMemoryOfTheirOwn) {
    ScratchDir dir;
    struct Case {
        std::vector<std::string> paper; // without --dash
        std::string dash;
        double widthMm, heightMm; // the sheet
    };
    const std::vector<Case> cases{
        {{"lined", "--paper", "A0"}, "0.1mm,0.1mm", 841, 1189},
        {{"lined", "--paper", "A0", "--pitch", "10mm", "--line-width", "5mm"}, "0.1mm", 841, 1189},
        {{"polar", "--paper", "A0"}, "0.1mm", 841, 1189},
        {{"smith", "--paper", "A2"}, "0.1mm,0.2mm", 420, 594},
        {{"hex", "--paper", "A2", "--pitch", "3mm"}, "0.1mm", 420, 594},
    };
    const std::string out = dir / "paper.png";
    for (const Case &c : cases) {
        std::string words;
        for (const std::string &w : c.paper)
            words += w + " ";
        SCOPED_TRACE(words + "--dash " + c.dash);
        std::vector<std::string> solid = c.paper, dashed = c.paper;
        for (auto *arguments : {&solid, &dashed})
            arguments->insert(arguments->end(), {"-o", out});
        dashed.insert(dashed.end(), {"--dash", c.dash});
        const RenderRun plain = spawnRender(solid, {1});
        const RenderRun run = spawnRender(dashed, {1});
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(run.status, 0) << run.err;
#ifndef __SANITIZE_ADDRESS__ // whose shadow and quarantine take memory of their own
        // One bit a pixel at 300 dpi.
        const double imageKb =
            std::round(c.widthMm / 25.4 * 300) * std::round(c.heightMm / 25.4 * 300) / 8 / 1024;
        EXPECT_LE(run.peakKilobytes, 10 * imageKb)
            << "image " << imageKb << " KB, solid " << plain.peakKilobytes << " KB";
#endif
        EXPECT_LE(run.peakKilobytes, plain.peakKilobytes * 5 / 4 + 8192)
            << "solid " << plain.peakKilobytes << " KB";
    }
}

// A length is checked where it is read: finite, from 0.01 mm to the
// largest sheet, a line no wider than the sheet and than the spacing of
// its lines on every kind, a dash no shorter than a pixel of a PNG. Each
// refusal is one line, status 2, and no file.
TEST(RenderBounds, LengthsOutOfRangeAreRefusedWithOneLine) {
    ScratchDir dir;
    const std::string tiny = "0." + std::string(320, '0') + "1mm";
    struct Case {
        std::vector<std::string> arguments; // before -o
        std::string file, says;
    };
    const std::vector<Case> cases{
        {{"ternary", "--line-width", "1000000000000000mm"},
         "x.pdf",
         "--line-width wants a length from 0.01mm to 5080mm (200in), not '1000000000000000mm'"},
        {{"staff", "--pitch", tiny, "--line-width", "0.01mm"},
         "x.pdf",
         "--pitch wants a length from 0.01mm"},
        {{"lined", "--dash", "0.0001mm,0.0001mm"}, "x.png", "--dash wants a length from 0.01mm"},
        {{"polar", "--dash", "6000mm"}, "x.pdf", "--dash wants a length from 0.01mm"},
        {{"dot", "--margin", "6000mm"}, "x.pdf", "--margin wants a length from 0.01mm"},
        {{"dot", "--paper", "0.001x100mm"}, "x.pdf", "--paper wants A0"},
        {{"--paper", "A4", "--cell", "100000mm"}, "x.pdf", "--cell wants a length from 0.01mm"},
        {{"--paper", "A4", "--cell", "5mm", "--line-width", "9000mm"},
         "x.pdf",
         "--line-width wants a length from 0.01mm"},
        {{"lined", "--dash", "0.05mm"},
         "x.png",
         "--dash: dashes and gaps 0.05 mm long are shorter than a pixel at 300 dpi"},
        {{"smith", "--line-width", "300mm"}, "x.pdf", "wider than the sheet (210 mm)"},
        {{"--paper", "A4", "--cell", "5mm", "--line-width", "6mm,3mm"},
         "x.svg",
         "lines 6 mm wide are wider than the spacing of the lines (5 mm)"},
    };
    std::vector<Case> wide;
    const std::vector<const std::vector<Case> *> tables{&cases, &wide};
    for (const char *kind : {"linlog", "polar", "smith", "probability", "weibull", "ternary"})
        wide.push_back({{kind, "--line-width", "40mm"},
                        "x.pdf",
                        "--line-width: lines 80 mm wide are wider than the spacing of the lines"});
    for (const std::vector<Case> *table : tables)
        for (const Case &c : *table) {
            std::string words;
            for (const std::string &w : c.arguments)
                words += w + " ";
            SCOPED_TRACE(words.substr(0, 120));
            std::vector<std::string> arguments = c.arguments;
            const std::string out = dir / c.file;
            arguments.insert(arguments.end(), {"-o", out});
            const RenderRun run = spawnRender(arguments, {1});
            EXPECT_EQ(run.status, 2);
            ASSERT_EQ(run.messages().size(), 1u) << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            EXPECT_FALSE(readBytes(out)) << "a file was written";
        }
}

} // namespace
