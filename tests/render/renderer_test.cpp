// The renderer as a library, run in-process: both spellings of the
// program's papers are one way through (the same bytes in every format,
// the same options, the same one line for a bad value), and every failure
// is a value thrown, not the end of the process.
#include "src/drawn.h"
#include "src/global.h"
#include "support/scratch_dir.h"
#include "tools/rulivane-render/command.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/request.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <set>
#include <string>
#include <vector>

namespace {

// Splits on single spaces and drops empty words, so doubled spaces give the same list. No quoting
// is understood, so no word can hold a space. The first entry stands for the program name, as
// argv[0] would.
QStringList args(const std::string &line) {
    QStringList out{"rulivane-render"};
    for (const QString &word : QString::fromStdString(line).split(' ', Qt::SkipEmptyParts))
        out << word;
    return out;
}

// The bytes written for a command line, or the failure's one line.
std::string rendered(const ScratchDir &dir, const std::string &line, const std::string &file) {
    // A paper::Error becomes text starting with "failed: ", which callers tell apart from file
    // bytes with rfind("failed", 0). Any other exception passes through. If run returns without
    // writing the file, the result is "no file".
    try {
        render::run(args(line + " -o " + (dir / file)));
    } catch (const paper::Error &e) {
        return std::string("failed: ") + e.what();
    }
    return readBytes(dir / file).value_or("no file");
}

// Returns the error's own text with no prefix, or "no failure" if run returns. No -o is added
// here, so a line without one must fail, as the "dot" case expects.
std::string failure(const std::string &line) {
    try {
        render::run(args(line));
    } catch (const paper::Error &e) {
        return e.what();
    }
    return "no failure";
}

// Two command lines meant to draw the same paper: one with no kind word, steered by --set, and one
// naming the kind and using its own options.
struct Spellings {
    const char *plain, *kind;
};

class BothSpellings : public testing::TestWithParam<Spellings> {};

// Each format writes to its own pair of file names, so nothing from another format is read back.
// The 200-byte floor keeps two empty outputs from passing as equal. Comparing with == prints sizes
// instead of dumping binary bytes.
TEST_P(BothSpellings, GiveTheSameBytesInEveryFormat) {
    ScratchDir dir;
    for (const char *format : {"pdf", "svg", "png", "geometry"}) {
        SCOPED_TRACE(format);
        const std::string plain = rendered(dir, GetParam().plain, std::string("plain.") + format);
        const std::string kind = rendered(dir, GetParam().kind, std::string("kind.") + format);
        ASSERT_EQ(plain.rfind("failed", 0), std::string::npos) << plain;
        EXPECT_GT(plain.size(), 200u);
        EXPECT_TRUE(plain == kind) << plain.size() << " bytes against " << kind.size();
    }
}

// The pairs show, for example, that --set TYPE.LINLOG=0 with no kind word must match polar, and
// that LINLOG.XLIN=0 with LINLOG.XCYCLE=3 must match --x log --x-cycles 3.
INSTANTIATE_TEST_SUITE_P(
    Render, BothSpellings,
    testing::Values(
        Spellings{"--paper A4 --cell 5mm --margin 10mm --line-width 0.1mm,0.2mm",
                  "linlog --paper A4 --cell 5mm --margin 10mm --line-width 0.1mm,0.2mm"},
        Spellings{"--set TYPE.LINLOG=0 --cycle 30mm", "polar --cycle 30mm"},
        Spellings{"--paper A5 --landscape --set LINLOG.XLIN=0 --set LINLOG.XCYCLE=3 --labels "
                  "--x-title Hz --dash 1mm,0.5mm",
                  "linlog --paper A5 --landscape --x log --x-cycles 3 --labels --x-title Hz "
                  "--dash 1mm,0.5mm"},
        Spellings{"--set TYPE.LINLOG=0 --set POLAR.RLIN=0 --set POLAR.RCYCLES=3 --color navy",
                  "polar --radial-scale log --radial-cycles 3 --color navy"}));

// The counter counts the first "page " anywhere and then each "\npage " after it, so a one-page
// listing gives 1. Comparing with the linlog line shows --pages is taken without a kind word.
TEST(Renderer, PagesWithoutAKindWord) {
    ScratchDir dir;
    const std::string one = rendered(dir, "--paper A6", "one.geometry");
    const std::string two = rendered(dir, "--paper A6 --pages 2", "two.geometry");
    EXPECT_EQ(two, rendered(dir, "linlog --paper A6 --pages 2", "kind.geometry"));
    auto pages = [](const std::string &listing) {
        std::size_t n = 0;
        for (std::size_t at = listing.find("page "); at != std::string::npos;
             at = listing.find("\npage ", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(pages(one), 1u) << one.substr(0, 80);
    EXPECT_EQ(pages(two), 2u);
}

// Every value here is out of range or malformed. The test checks only that both spellings fail
// with identical text, not what that text says.
TEST(Renderer, ABadValueGetsOneAndTheSameLineEitherWay) {
    for (const char *option :
         {"--dpi 0", "--dpi 4801", "--line-width 0.1", "--dash 0mm", "--margin -1cm",
          "--color bluish", "--pages 0", "--paper A9", "--format gif", "--label-size 2"}) {
        SCOPED_TRACE(option);
        const std::string plain = failure(std::string(option) + " -o x.pdf");
        EXPECT_NE(plain, "no failure");
        EXPECT_EQ(plain, failure(std::string("linlog ") + option + " -o x.pdf"));
    }
}

// Matching with find lets each case name a fragment, so wording around it may change. failure runs
// a second time only to print the whole message.
TEST(Renderer, FailuresAreThrownWithTheirOneLine) {
    struct Case {
        const char *line, *says;
    } cases[] = {
        {"squares -o x.pdf", "unknown kind 'squares'"},
        {"dot --bogus -o x.pdf", "unknown option '--bogus' for dot"},
        {"--bogus -o x.pdf", "unknown option '--bogus' (see --help)"},
        {"dot", "no output: give -o FILE or -o -"},
        {"dot -o x.gif", "cannot tell the format of 'x.gif'"},
        {"dot --pages 2 -o x.png", "--pages goes with --format pdf or geometry"},
        {"--set TYPE.LINLOG=0 --x-title Hz -o x.pdf", "--x-title is no option of Polar paper"},
        {"--set LINLOG.XMAJOR=0 -o x.pdf", "the settings hold counts that paper to scale cannot"},
        {"--size 10y10 -o x.png", "--size wants WxH"},
        {"dot --size 10x10 -o x.png", "unknown option '--size' for dot"},
        {"linlog --x sqrt --format trace -o x.trace", "--format trace goes with lin and log"},
        {"--size 100x100 --paper A4 -o x.png", "give either --size or --paper, not both"},
        {"--paper A4 --line-width 1in -o x.pdf", "wider than the spacing of the lines"},
        {"calibrate", "calibrate wants one of --measured"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_NE(failure(c.line).find(c.says), std::string::npos) << failure(c.line);
    }
}

// Works on global state. SetBuiltinDefaults resets it, and LinLog = 0 makes RecordGrid circular.
// The final reset keeps later tests in this process from seeing LinLog at 0.
TEST(Renderer, TheWindowsCountsAreTheDrawnKindsDefaults) {
    SetBuiltinDefaults();
    EXPECT_TRUE(RecordGrid() == paper::Grid::linlog());
    LinLog = 0;
    EXPECT_TRUE(RecordGrid() == paper::Grid::circular());
    SetBuiltinDefaults();
}

// Kind names must be unique. A kind's own options and its file options together must repeat no
// name, and its help must show the "rulivane-render <kind>" form.
TEST(Renderer, EveryKindsOptionsAreItsOwnAndItsFilesApart) {
    std::set<std::string> words;
    for (const paper::Kind &kind : render::kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(words.insert(kind.name).second) << "two kinds named " << kind.name;
        EXPECT_FALSE(kind.title.empty());
        std::set<std::string> names;
        for (const auto *list : {&kind.options, &render::fileOptions(kind)})
            for (const paper::Option &o : *list)
                EXPECT_TRUE(names.insert(o.name).second) << "--" << o.name << " twice";
        EXPECT_NE(render::kindHelp(kind).find("rulivane-render " + kind.name), std::string::npos);
    }
}

} // namespace

// The offscreen platform lets QGuiApplication start without a display. The variable must be set
// before the application is constructed.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
